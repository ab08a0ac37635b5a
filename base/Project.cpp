#include "base/Project.h"

#include <QDir>

namespace cfr {

Project Project::at(const QString& name, const QString& dir)
{
    Project p;
    p.Project_Name = name;
    p.Project_Dir = dir;
    p.Set_Files();
    return p;
}

void Project::Set_Files()
{
    // With no configuration open the paths are bare names after a separator; every project
    // step checks Project_Dir first, so they are never used then.
    const QString sep = QDir::separator();
    parGenFile = Project_Dir + sep + QStringLiteral("ParGen.xml");
    ruleFile = Project_Dir + sep + QStringLiteral("LoRaWAN_SetAccess.xml");
}

} // namespace cfr
