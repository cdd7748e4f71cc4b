/*
 * Runs the program from its arguments to its exit status. Steps that can end it early come first:
 * help and version, then the endpoint configuration, then handing the location to an instance
 * already running. Only after those are the host, the controller and its window built, and the
 * event loop runs until it is told to quit. A measuring run takes the same path but skips the
 * hand-over and lets the measurement choose the exit status.
 */
#include "app/appcontroller.h"
#include "app/composition/shellgroup.h"
#include "app/launchmeasure.h"
#include "app/startuptrace.h"
#include "app/uiroot.h"
#include "host/appinfo.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/singleinstance.h"
#include "ui/shell/router.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>

namespace {

// Kept apart from the 1 of other failures, so a caller can tell a bad configuration from them.
constexpr int configurationExitStatus = 101;

// Needed because Qt's own argument list exists only once there is an application object. Converts
// from the local 8-bit encoding.
QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // These setters are static and work before any application object exists; the version text
    // printed below uses the name and version.
    QGuiApplication::setApplicationName(QString::fromLatin1(appinfo::productName));
    QGuiApplication::setApplicationVersion(QString::fromLatin1(appinfo::version));
    QGuiApplication::setOrganizationDomain(QStringLiteral("ostrivane.com"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(appinfo::bundleIdentifier));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(appinfo::description));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("location"),
        QStringLiteral(
            "Where the window opens: a route path (/board/g, /board/g/thread/123, /settings) or a thread "
            "link. Set OSTRIVANE_ENDPOINTS to a JSON file of endpoint settings to override the built-in "
            "endpoints."),
        QStringLiteral("[location]"));
    // The option takes the location as its value, so a measuring run does not read the positional
    // argument.
    const QCommandLineOption measureOption(
        QStringLiteral("measure"),
        QStringLiteral("Opens LOCATION, waits until its view has drawn its content, prints one JSON line "
                       "(startToFrameMs, documentToFrameMs, rssKiB) and exits: status 0, or 1 with the error "
                       "when the content fails to load."),
        QStringLiteral("LOCATION"));
    parser.addOption(measureOption);

    // Help and version are answered before the GUI application exists: creating it needs a display.
    // Errors wait for the full parse below, after the GUI application has taken its own options.
    parser.parse(argumentsOf(argc, argv));
    if (parser.isSet(versionOption) || parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        // A core application needs no display but gives the parser the application object it
        // expects.
        QCoreApplication core(argc, argv);
        // showVersion and showHelp end the process themselves, so with both options given only the
        // version is printed.
        if (parser.isSet(versionOption))
            parser.showVersion();
        if (parser.isSet(helpOption))
            parser.showHelp();
        parser.process(core); // --help-all
        return 0;
    }

    // A bad endpoints file stops the program with its status even where no display is available.
    QStringList configWarnings;
    QString configError;
    StartupTrace::mark("before configuration");
    auto config = EndpointConfig::fromEnvironment(&configError, &configWarnings);
    // Warnings are printed before the error is looked at, so they appear even when the
    // configuration is rejected.
    for (const QString& warning : std::as_const(configWarnings))
        std::fprintf(stderr, "ostrivane: warning: %s\n", qPrintable(warning));
    if (!config) {
        std::fprintf(stderr, "ostrivane: %s\n", qPrintable(configError));
        return configurationExitStatus;
    }

    StartupTrace::mark("configuration");
    QGuiApplication app(argc, argv);
    // Ends the process itself on an unknown option. Nothing has been opened for writing by main at
    // this point.
    parser.process(app);
    StartupTrace::mark("application");

    const bool measuring = parser.isSet(measureOption);
    const QString argument = measuring ? parser.value(measureOption)
                             : parser.positionalArguments().isEmpty()
                                 ? QString()
                                 : parser.positionalArguments().constFirst();
    QString location = QStringLiteral("/");
    if (!argument.isEmpty()) {
        // An empty result means the argument was not understood. A measuring run then stops with
        // 1, since timing another page would mislead; a normal run warns and opens "/".
        location = Router::locationFromArgument(argument);
        if (location.isEmpty()) {
            std::fprintf(stderr, "ostrivane: %s is neither a route path nor a thread link\n",
                         qPrintable(argument));
            if (measuring)
                return 1;
            location = QStringLiteral("/");
        }
    }

    // A measuring run is a benchmark: it neither hands over nor takes locations.
    SingleInstance instance(Host::defaultDataDirectory());
    // The first attempt reaches an instance already running. If there is none, this one listens;
    // if listening fails, another may have started in between, so the hand-over is tried once
    // more. When that fails too, the program carries on by itself.
    if (!measuring && (instance.handOver(location) || (!instance.listen() && instance.handOver(location))))
        return 0;

    StartupTrace::mark("single instance");
    // Declared before the controller, which uses it: locals are destroyed in reverse order, so the
    // host goes last of the two. The configuration is moved out and must not be read again.
    Host host(std::move(*config), Host::defaultDataDirectory());
    StartupTrace::mark("host");
    // QML can only name types that are registered before it is loaded.
    UiRoot::registerQmlTypes();
    AppController controller(host, location);
    StartupTrace::mark("types and window");
    if (!controller.start()) {
        std::fprintf(stderr, "ostrivane: the window could not be created\n");
        return 1;
    }
    QObject::connect(&instance, &SingleInstance::locationReceived, &controller,
                     [&controller](const QString& text) {
                         // The text comes from another process, so it is parsed like a
                         // command-line argument. If it is no location the view stays, but the
                         // window still comes to the front.
                         const QString handed = Router::locationFromArgument(text);
                         if (!handed.isEmpty() && controller.uiRoot() != nullptr)
                             controller.uiRoot()->shell().router().navigate(handed);
                         if (QQuickWindow* window = controller.window()) {
                             // show() alone could leave a minimised window minimised, while
                             // showNormal() on every hand-over would undo a maximised or
                             // full-screen one.
                             if (window->visibility() == QWindow::Minimized)
                                 window->showNormal();
                             else
                                 window->show();
                             window->raise();
                             window->requestActivate();
                         }
                     });
    StartupTrace::mark("views");
    StartupTrace::reportAtFirstFrame(controller.window());
    // Created in a normal run too, where it stays idle because start is not called.
    LaunchMeasure measure(controller, location);
    if (measuring) {
        // The measurement's status becomes the return value of exec, and so the program's.
        QObject::connect(&measure, &LaunchMeasure::finished, &app,
                         [](int status) { QCoreApplication::exit(status); });
        measure.start();
    }
    const int status = QGuiApplication::exec();
    // Runs after the event loop has ended and while the host still exists, for normal and
    // measuring runs alike.
    host.flushFiles();
    return status;
}
