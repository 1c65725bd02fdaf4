#pragma once
// What a database file says of its own size, read from the file itself,
// without the engine: the page size in its header page and how many pages
// its page inventory has handed out (the engine writes a page out to the
// file before it counts it there). A file shorter than that was cut: a copy,
// a move or a write stopped half-way, a disk that filled up. The engine
// attaches to such a file as if it were whole and fails only on the first
// page past its end, in whatever window reads there first; the year's
// opening asks this first and refuses it.
//
// It reads the header page and one inventory page per 65,312 pages of
// 8 KB (about 510 MB of database): two pages for a year of any size the
// program has made, microseconds at the login.
//
//   if (const QString r = conferirTamanhoBanco(arquivo); !r.isEmpty()) throw DbError(r);
#include <QString>
#include <QtGlobal>

namespace tavrin::db {

struct TamanhoBanco {
    enum class Estado {
        Inteiro,    // the file holds every page the database counts
        Cortado,    // the file ends before the last page the database counts
        Danificado, // its header or an inventory page is not one
        NaoLido,    // the file cannot be read here (missing, no permission): the engine says why
    };
    Estado estado = Estado::NaoLido;
    qint64 bytesArquivo = 0;
    int tamanhoPagina = 0;    // from the header page
    qint64 paginasUsadas = 0; // the pages the inventory counts: the file holds at least these
    // Cut before an inventory page it needed: paginasUsadas is only what the
    // pages before the cut tell (that page and the ones before it), the
    // count past it is lost with the page; paginaPerdida is that page.
    qint64 paginaPerdida = -1;
};

// The file as its header and inventory pages describe it. A file of an
// on-disk structure older than the engine's own (ODS 12) is read only to its
// header page: the engine refuses it by its version.
TamanhoBanco lerTamanhoBanco(const QString& arquivo);

// The refusal of a file cut short (%1: the pages it holds, %2: the pages the
// database counts, %3: the percentage it holds).
inline const QString kMsgBancoCortado = QStringLiteral(
    "o arquivo do banco de dados está incompleto: tem %1 das %2 páginas que o banco de dados registra (%3%). Uma "
    "cópia ou uma gravação interrompida o cortou, e ele está danificado. Restaure o último backup do exercício; se "
    "não houver backup, procure o suporte técnico.");
// The refusal of a file cut before the inventory page that counts its pages
// (%1: the bytes it holds, %2: that page's number): how many pages it lacks
// went with that page.
inline const QString kMsgBancoCortadoSemContagem = QStringLiteral(
    "o arquivo do banco de dados está incompleto: tem %1 bytes e termina antes da página %2, a que conta as páginas "
    "do banco de dados, e com ela se perdeu quantas faltam. Uma cópia ou uma gravação interrompida o cortou, e ele "
    "está danificado. Restaure o último backup do exercício; se não houver backup, procure o suporte técnico.");
// The refusal of a file whose first pages are not those of a database.
inline const QString kMsgBancoSemCabecalho = QStringLiteral(
    "o arquivo do banco de dados está danificado: as páginas do início, que descrevem o banco de dados, não puderam "
    "ser lidas. Restaure o último backup do exercício; se não houver backup, procure o suporte técnico.");

// Why the file may not be opened ("" when nothing seen is wrong, or when it
// cannot be read here and the engine is left to say why).
QString conferirTamanhoBanco(const QString& arquivo);

} // namespace tavrin::db
