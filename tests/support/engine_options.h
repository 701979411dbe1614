#pragma once

#include "engine/desktop_engine.h"
#include "free_ports.h"

#include <QList>

#include <memory>

class SystemProxy;

// An engine over `coreDir` (the fake core's folder, usually) on free ports with short timings, so
// tests against the fake core run in parallel and quickly.
DesktopEngine::Options fastEngineOptions(const QString &coreDir, const QString &dataDir,
                                         std::shared_ptr<SystemProxy> systemProxy);
