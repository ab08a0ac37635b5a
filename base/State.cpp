#include "base/State.h"

#include <QDir>

namespace cfr {

namespace {
State& instance()
{
    static State s;
    return s;
}
} // namespace

State& state()
{
    return instance();
}

void resetState()
{
    instance() = State();
}

void State::Set_Files()
{
    // With no configuration open the paths are bare names after a separator; every project
    // step checks Project_Dir first, so they are never used then.
    const QString sep = QDir::separator();
    ParGen_File = Project_Dir + sep + QStringLiteral("ParGen.xml");
    LoRaWAN_File = Project_Dir + sep + QStringLiteral("LoRaWAN_SetAccess.xml");
}

QString State::projectFolder(const QString& name) const
{
    return Projects_Dir + QDir::separator() + name;
}

} // namespace cfr
