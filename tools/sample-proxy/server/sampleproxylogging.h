#pragma once

#include <QLoggingCategory>

// The sample proxy is a separate program and does not link the host's logging categories.
Q_DECLARE_LOGGING_CATEGORY(lcSampleProxy)
