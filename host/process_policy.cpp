/*
 * Sets process-wide defaults through the environment and the global thread pool.
 */
#include "process_policy.h"

#include <QThreadPool>
#include <QtGlobal>

#include <algorithm>

namespace ProcessPolicy {

void chooseControlsStyle()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
}

void limitPaintingThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    // Only lowers the limit: 8 threads become 2, while a single-core machine keeps 1.
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), 2));
    pool->setExpiryTimeout(2000);
}

void apply()
{
    chooseControlsStyle();
    limitPaintingThreads();
}

} // namespace ProcessPolicy
