#pragma once
// The explanatory notes of the RREO and RGF annexes (tbNotas_explic): one
// note per report family (TIPO "RREO" or "RGF"), annex (REFERENCIA),
// managing unit (UND_GESTORA) and month (AAAAMM, year then month).
//
// Every reader of a note - the print frame of the annexes, the legal-limits
// report, the SICONFI workbook writers, the personnel report - goes through
// one function:
//
//   std::optional<QString> nota = NotaExplicativaDoMes(banco, "RREO", "AI_REC", ctx().UnidadeGestora,
//                                                     *Competencia::deMMAAAA(ctx().CompetenciaAtual));
//   if (nota) rodape += "\r" + *nota;
//
// The editor starts a month's note from the newest earlier note of the same
// annex and unit; the save writes the one row of its key.
#include "core/Competencia.h"

#include <QString>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

// The four parts of a note's key (struct fields spelt as the columns).
struct ChaveNotaExplicativa {
    QString TIPO, REFERENCIA, UND_GESTORA, AAAAMM;
};

// "202104" for April 2021.
QString aaaammNota(const Competencia& c);
ChaveNotaExplicativa chaveNotaExplicativa(const QString& tipo, const QString& referencia, const QString& unidade,
                                          const Competencia& c);

// The editor's subtitle of an annex ("I - Balanço Orçamentário Receita");
// empty for a pair no annex has.
QString subtituloNotaExplicativa(const QString& tipo, const QString& referencia);

// The note of an annex, unit and month; nullopt when none was saved.
std::optional<QString> NotaExplicativaDoMes(db::Database& banco, const QString& tipo, const QString& referencia,
                                            const QString& unidade, const Competencia& c);
std::optional<QString> NotaExplicativaDoMes(db::Database& banco, const ChaveNotaExplicativa& chave);

// A note opened in the editor: its key, the text it starts with (the
// month's own note, else the newest earlier note of the annex and unit,
// else empty) and whether the month already has one.
struct NotaExplicativaAberta {
    ChaveNotaExplicativa chave;
    QString texto;
    bool existente = false;
};
NotaExplicativaAberta iniciarNotaExplicativa(db::Database& banco, const ChaveNotaExplicativa& chave);

// "&Salvar": writes the text as the key's one note (updating it, or adding
// it) in one transaction. An empty text or a database error shows
// "Erro na gravação da Nota Explicativa!" and writes nothing. True when written.
bool gravarNotaExplicativa(db::Database& banco, const ChaveNotaExplicativa& chave, const QString& texto);

} // namespace tavrin
