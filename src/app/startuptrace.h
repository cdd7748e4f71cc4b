#pragma once

class QQuickWindow;

// Where start-up time goes. Each phase is marked as it ends; once the window swaps its first frame
// after the views were built, one line under the logging category "ostrivane.startup" gives every
// phase's share and the total from the process start (enable it with
// QT_LOGGING_RULES="ostrivane.startup.info=true").
class StartupTrace {
public:
    // The phase that ends now, e.g. "host"; the name must outlive the program (a literal).
    static void mark(const char* phase);
    // Logs the breakdown at the window's first frame after this call.
    static void reportAtFirstFrame(QQuickWindow* window);
};
