#pragma once
// A temporary program folder (with Config/ and Backup/) installed as the
// working context's PastaPrograma for the lifetime of the object.
#include "core/Contexto.h"

#include <QString>
#include <QTemporaryDir>

namespace tavrin::test {

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return dir_.path() + u'/'; }
    // Path of a Windows-style relative name under the folder.
    QString file(const QString& relativo) const { return juntarCaminho(path(), relativo); }
    // Writes a text file (creating folders) and returns its path.
    QString write(const QString& relativo, const QByteArray& contents) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Folder of the repository's sources (for sql/ and test fixtures).
QString sourceDir();

} // namespace tavrin::test
