#pragma once
// Who may read the files the program writes that hold a year's data
// (backups, the restored database, the MSC files, the exports): their owner
// only (0600), or also the group of the folder they are written into when
// that folder is shared with its group (it gives the group write access):
// 0640, and 0660 for a database file, which the group's members open and
// write. Every writer of such a file goes through here.
//
//   QSaveFile f(caminho);
//   if (!abrirArquivoDados(f)) ...           // the mode before anything is written
//   prepararArquivoDados(caminho);            // before a library that writes by name
//   protegerArquivoDados(copia, TipoArquivoDados::Banco);  // after the engine wrote it
#include <QFileDevice>
#include <QString>

namespace tavrin {

enum class TipoArquivoDados { Copia, Banco };

// The permissions of such a file written into `pasta`.
QFileDevice::Permissions permissoesArquivoDados(const QString& pasta, TipoArquivoDados tipo = TipoArquivoDados::Copia);
// Opens a QFile or QSaveFile for writing and gives the file those
// permissions while it is still empty.
bool abrirArquivoDados(QFileDevice& arquivo, QIODevice::OpenMode modo = QIODevice::WriteOnly,
                       TipoArquivoDados tipo = TipoArquivoDados::Copia);
// Creates `arquivo` empty with those permissions (or narrows an existing
// one), so that a library that then writes it by name keeps them.
bool prepararArquivoDados(const QString& arquivo, TipoArquivoDados tipo = TipoArquivoDados::Copia);
// Gives those permissions to a file something else wrote.
bool protegerArquivoDados(const QString& arquivo, TipoArquivoDados tipo = TipoArquivoDados::Copia);
// A hidden name of its own beside `destino` ("." + name + "." + 8 random
// characters + ".tmp"), for a file written whole and then renamed over it.
QString arquivoTemporarioAoLado(const QString& destino);
// Puts `origem` in the place of `destino` in one rename: whenever the
// program stops, `destino` is the old file or the new one, never missing.
// False when the rename failed, both files left as they were.
bool renomearPorCima(const QString& origem, const QString& destino);
// A second name for `arquivo` (a hard link, or a copy where the file system
// has none), so that the file survives being replaced by a rename. False,
// with no `outroNome` left behind, when neither could be made.
bool guardarComOutroNome(const QString& arquivo, const QString& outroNome);
// Creates the folder (and the ones above it) where such files are made
// before they go to their place: only its owner may enter it, or also its
// group, to work in it too, when the folder above is shared with the group.
bool criarPastaDados(const QString& pasta);

} // namespace tavrin
