#pragma once

#include "engine/desktop_engine.h"

#include <QList>

#include <memory>

class SystemProxy;

// `count` distinct local ports that were free a moment ago, for cores of tests that run side by side.
QList<quint16> freePorts(int count);

// An engine over `coreDir` (the fake core's folder, usually) on free ports with short timings, so
// tests against the fake core run in parallel and quickly.
DesktopEngine::Options fastEngineOptions(const QString &coreDir, const QString &dataDir,
                                         std::shared_ptr<SystemProxy> systemProxy);
