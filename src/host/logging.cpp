/*
 * Defines the logging categories, each switched on or off by its own name under "ostrivane.".
 */
#include "host/logging.h"

Q_LOGGING_CATEGORY(lcHost, "ostrivane.host")
Q_LOGGING_CATEGORY(lcHttp, "ostrivane.http")
Q_LOGGING_CATEGORY(lcStore, "ostrivane.store")
Q_LOGGING_CATEGORY(lcShell, "ostrivane.shell")
Q_LOGGING_CATEGORY(lcSites, "ostrivane.sites")
Q_LOGGING_CATEGORY(lcSettings, "ostrivane.settings")
