#pragma once
// A set of files an outside body takes together, put in place in one folder
// by renaming each file from its temporary name: while those renames run, the
// folder mixes two runs' files. A hidden mark (".CONJUNTO-<set>.em-andamento",
// naming the files) is written before the first rename and removed after the
// last, so only a run cut short (killed, the machine switched off) during the
// renames leaves it, and the next run in that folder says that the set there
// is not whole. A run cut short earlier leaves the previous set whole and its
// own temporaries, which the next run removes.
//
//   MarcaConjunto marca(pasta, QStringLiteral("INTERCAMBIO"));
//   if (marca.interrompido()) ui().warning(kMsgConjuntoInterrompido.arg(pasta));
//   marca.removerSobras({QStringLiteral(".*.parcial")});
//   ...every file written under its temporary name...
//   marca.iniciarTroca(arquivos);   // before the first rename
//   ...the renames...
//   marca.concluirTroca();          // after the last
#include <QString>
#include <QStringList>

namespace tavrin {

// %1: the folder.
inline const QString kMsgConjuntoInterrompido =
    QStringLiteral("A última gravação de arquivos em %1 foi interrompida antes do fim: a pasta pode misturar arquivos "
                   "de duas gerações. Os arquivos desta geração substituem os de lá.");

class MarcaConjunto {
public:
    MarcaConjunto(QString pasta, QString conjunto);

    // The mark's file in the folder.
    QString arquivo() const;
    // Whether a run of this set was cut short during its renames: the
    // folder's files may come from two runs.
    bool interrompido() const;
    // The file names the mark holds (none when there is no mark).
    QStringList arquivos() const;
    // Removes the hidden files of the folder matching `filtros` (the run's
    // own temporary names), left by a run that was cut short.
    void removerSobras(const QStringList& filtros) const;
    // Writes the mark naming `arquivos`. False when it could not be written:
    // the renames must not start.
    bool iniciarTroca(const QStringList& arquivos) const;
    // Removes the mark: every file has its final name.
    void concluirTroca() const;

private:
    QString pasta_;
    QString conjunto_;
};

} // namespace tavrin
