#pragma once
// Where cfr4810-cli batch builds each unit: a hidden working folder inside OUT_DIR. A unit's
// project folder is written, checked and compiled there and renamed into OUT_DIR only when it
// is complete, so that a refused unit leaves nothing behind and an existing unit folder is
// either replaced whole or kept as it was. The working folder goes when the staging does; a
// lock file in it tells a later run whether the run that made it still goes.
#include "cli/UnitList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLockFile;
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

    // Builds the unit's folder and moves it to OUT_DIR/<name>. The refusals, each as the message shown; empty when the folder is in place.
    // With force an existing folder is replaced, but only by a complete one and never when it
    // is not a plain folder. beforeMove (when given) runs with the complete folder's path just
    // before it is moved; a message it returns refuses the unit instead.
    QStringList provision(const Unit& u, const std::function<QString(const QString& stagedDir)>& beforeMove = {});

    // The working folder.
    QString path() const;

    // The runs that still write into outDir (a working folder whose lock a live process
    // holds), each as "process N (working folder F)"; the working folder except left out.
    static QStringList runningRuns(const QString& outDir, const QString& except = QString());
    // Clears what interrupted runs left in outDir: each working folder whose run no longer
    // goes is removed, after a unit folder that its run had set aside for a replacement is
    // put in place again (the complete new one where the run got that far, else the old one).
    // One line per folder and per unit folder put back, for the run's output.
    static QStringList clearLeftovers(const QString& outDir);

private:
    // Writes and checks the staged folder: the parameter file, the template's rules, the rule
    // editor's data check and the device update's payload check on the files as written, then
    // the images. The refusals, empty when the folder is complete.
    QStringList writeStaged(const Project& staged, const Unit& u) const;
    // Renames the complete folder into place; the refusal, empty when it is there.
    QString moveIntoPlace(const QString& staged, const QString& target) const;

    QString m_outDir;
    bool m_force;
    std::optional<QByteArray> m_templateRules;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QLockFile> m_owner; // held while the run goes
    QString m_error;
};

} // namespace cfr::cli
