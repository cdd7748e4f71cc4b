/*
 * Defines the server's log category, enabled from info level upwards by default.
 */
#include "sampleproxylogging.h"

Q_LOGGING_CATEGORY(lcSampleProxy, "ostrivane.sampleproxy", QtInfoMsg)
