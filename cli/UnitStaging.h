#pragma once
// Where cfr4810-cli batch builds each unit: a hidden working folder inside OUT_DIR. A unit's
// project folder is written, checked and compiled there and renamed into OUT_DIR only when it
// is complete, so that a refused unit leaves nothing behind and an existing unit folder is
// either replaced whole or kept as it was. The working folder goes when the staging does.
#include "cli/UnitList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTemporaryDir;

namespace cfr {
struct Project;
}

namespace cfr::cli {

class UnitStaging {
public:
    // templateRules: the bytes of the template's rule file, copied into every unit unchanged;
    // nothing when the template has none.
    UnitStaging(const QString& outDir, bool force, std::optional<QByteArray> templateRules);
    ~UnitStaging();
    UnitStaging(const UnitStaging&) = delete;
    UnitStaging& operator=(const UnitStaging&) = delete;

    // Whether the working folder could be made; errorString says why not.
    bool isValid() const;
    QString errorString() const;

    // Builds the unit's folder and moves it to OUT_DIR/<name> (line: the unit's line in the
    // list). The refusals, each as the message shown; empty when the folder is in place.
    // With force an existing folder is replaced, but only by a complete one and never when it
    // is not a plain folder.
    QStringList provision(const Unit& u, int line);

private:
    // Writes and checks the staged folder: the parameter file, the template's rules, the rule
    // editor's data check and the device update's payload check on the files as written, then
    // the images. The refusals, empty when the folder is complete.
    QStringList writeStaged(const Project& staged, const Unit& u) const;
    // Renames the complete folder into place; the refusal, empty when it is there.
    QString moveIntoPlace(const QString& staged, const QString& target, int line) const;

    QString m_outDir;
    bool m_force;
    std::optional<QByteArray> m_templateRules;
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace cfr::cli
