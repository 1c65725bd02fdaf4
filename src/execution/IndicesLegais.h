#pragma once
// The "Índices Legais" tab of the execution screen (CalcularIndicesLegais):
// the personnel statements and the four application statements of the year
// up to the active competência. The application statements are built into
// the work table TBREL01 (report '800') by the fiscal subsystem's builder and
// printed here; the personnel statements belong to that subsystem too. Both
// are reached through geradoresIndicesLegais(), which that subsystem fills.
#include "report/Report.h"
#include "report/RowSource.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kIndicePessoalExercicio = QStringLiteral("Índice de Pessoal (no Exercício)");
inline const QString kIndicePessoal12Meses = QStringLiteral("Índice de Pessoal  (Últimos 12 Meses)");
inline const QString kIndiceMagisterio = QStringLiteral("Índice de Educação MAGISTÉRIO ");
inline const QString kIndiceMde = QStringLiteral("Índice de Educação MDE ");
inline const QString kIndiceSus = QStringLiteral("Índice de Saúde - SUS");
inline const QString kIndiceRecursosProprios = QStringLiteral("Índice de Saúde - Recursos Próprios");

// One application statement: TipoIndiceLegal, its box, title and the
// message when there is no row.
struct IndiceAplicacao {
    int tipo;
    QString item;
    QString titulo;
    QString semDados;
};
const std::vector<IndiceAplicacao>& indicesAplicacao();

struct GeradoresIndicesLegais {
    // GerarAplicacaoRecursosEducacaoSaude(tipo 1..4): fills TBREL01 '800'
    // for the operator.
    std::function<void(db::Database&, int tipo, const QString& cpf, const QString& competencia)>
        GerarAplicacaoRecursosEducacaoSaude;
    // The personnel statement (false: in the exercise, true: last 12 months),
    // handed to `emitir` to print or preview.
    std::function<void(db::Database&, bool dozeMeses, const std::function<void(report::Report&)>& emitir)>
        DemonstrativoDespesaComPessoal;
    // The current net revenue of the year (report "203" from the window's
    // first month AN_INICIO), which the personnel statements read; the
    // screen's "Limites Legais" route runs it.
    std::function<void(db::Database&)> ReceitaCorrenteLiquida;
};
GeradoresIndicesLegais& geradoresIndicesLegais();

// The work rows of the operator, in the statement's order.
std::shared_ptr<report::MemoryRowSource> consultaAplicacaoRecursos(db::Database& banco, const QString& cpf);

// Runs the ticked boxes in the tab's order. `emitir` prints or previews a
// statement. The work rows are deleted after each statement, printed or not.
void CalcularIndicesLegais(db::Database& banco, const QStringList& marcados, const QString& cpf,
                           const QString& competencia, const std::function<void(report::Report&)>& emitir);

} // namespace tavrin
