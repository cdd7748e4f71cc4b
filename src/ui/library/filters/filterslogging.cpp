/*
 * Defines the lcFilters logging category, so its messages can be switched by name.
 */
#include "ui/library/filters/filterslogging.h"

Q_LOGGING_CATEGORY(lcFilters, "ostrivane.filters")
