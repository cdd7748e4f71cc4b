/*
 * Defines the Qt logging category lcReading, which logging rules can filter by name.
 */
#include "ui/reading/readinglogging.h"

Q_LOGGING_CATEGORY(lcReading, "ostrivane.reading")
