// Linked into programs that render the client's screens without the host (UI tests, benchmarks):
// they make the host's process-wide choices as their application starts.

#include "process_policy.h"

#include <QCoreApplication>

namespace {

void applyProcessPolicy()
{
    ProcessPolicy::apply();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(applyProcessPolicy)
