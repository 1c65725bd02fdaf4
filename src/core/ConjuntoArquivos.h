#pragma once
// A set of files an outside body takes together, written as one: each file
// goes to a hidden temporary name in the folder (temporario()), and only
// concluir(), once every file is written, puts them all on their final names.
// Before the first rename each older file of the set gets a second hidden
// name (a hard link, or a copy), so that the previous set can be put back
// whole. Every hidden name carries the set's name, so a set removes and puts
// back only its own files, never those another set left in the folder:
// - a failure during the writing leaves the older files untouched and the
//   temporaries removed (the destructor of a set never concluded);
// - a rename failing halfway puts every renamed file back as it was (a file
//   the set brought new is removed), and concluir() reports the failure;
// - a run killed during the renames leaves the set's hidden mark
//   (MarcaConjunto): the next set in that folder puts the previous set back
//   whole, says so through interrompido(), and removes what a killed run left
//   under the set's hidden names; when a file cannot be put back the mark
//   stays (the folder still mixes two runs) until a run of the set concludes.
// The mark's removal, after the last rename, is what tells that the set in
// the folder is complete.
//
//   ConjuntoArquivos conjunto(pasta, QStringLiteral("GED"));
//   if (conjunto.interrompido()) ...warn (kMsgConjuntoInterrompido)
//   ArquivoTexto a(conjunto.temporario(nome), ...);  ...a.concluir();
//   conjunto.concluir();  // FalhaArquivo when the set could not be put in place
#include "core/MarcaConjunto.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavrin {

class ConjuntoArquivos {
public:
    ConjuntoArquivos(QString pasta, QString conjunto);
    ~ConjuntoArquivos();
    ConjuntoArquivos(const ConjuntoArquivos&) = delete;
    ConjuntoArquivos& operator=(const ConjuntoArquivos&) = delete;

    // Whether the previous run in the folder was cut during its renames (its
    // files were put back as they were before it).
    bool interrompido() const { return interrompido_; }
    // The hidden name under which the file `nome` (a name in the folder) is
    // written; concluir() puts it on `nome` when the writer left it there.
    QString temporario(const QString& nome);
    // The final paths of the files written so far, in the order they were named.
    QStringList finais() const;
    // Puts every written file on its final name, or none of them: FalhaArquivo
    // (the file named) when a rename failed, the older files back in place.
    // Returns the final paths put in place.
    QStringList concluir();
    // Called after each step of concluir(): 0 with the mark written, then n
    // after the n-th rename; for the tests that stop a run there (an
    // exception out of it leaves the folder as a kill there would).
    std::function<void(int)> aposPasso;

private:
    struct Arquivo {
        QString final;
        QString temporario;
        QString anterior;
    };
    void descartar() const;
    void guardarAnteriores(const std::vector<Arquivo>& escritos) const;
    QString pasta_;
    QString conjunto_;
    MarcaConjunto marca_;
    std::vector<Arquivo> arquivos_;
    bool interrompido_ = false;
    bool misturada_ = false; // the folder mixes two runs until this set concludes
    bool trocando_ = false;
    bool concluido_ = false;
};

} // namespace tavrin
