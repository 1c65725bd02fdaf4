/*
 * Produces the legal index statements ticked by the operator, personnel first and then the four
 * application statements. For each application statement it empties the operator's work rows in
 * TBREL01, has the registered generator fill them, copies them into memory and hands a report to
 * the caller's emitir. The four share the same report number and operator key, so they must run
 * one after another, with the rows cleared between them. Generators that were not registered are
 * skipped.
 */
#include "execution/IndicesLegais.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE.h"

namespace tavrin {

namespace {

const QString kSqlLinhasIndices = QStringLiteral(R"(
select * from TBREL01 where REL = '800' and OPERADOR = :cpf order by TIPO, SIT, REFERENCIA1)");
const QString kSqlApagar = QStringLiteral(R"(delete from TBREL01 where REL = '800' and OPERADOR = :cpf)");

} // namespace

const std::vector<IndiceAplicacao>& indicesAplicacao()
{
    // item is compared exactly with the ticked captions, trailing spaces included, so it has to
    // come from the same constants as the screen's boxes. The order here is the order of printing.
    static const std::vector<IndiceAplicacao> v{
        {1, kIndiceMagisterio, QStringLiteral("APLICAÇÃO DE RECURSOS NA EDUCAÇÃO - MAGISTÉRIO"),
         QStringLiteral("Não há Receita/Depesa com EDUCAÇÃO - MAGISTÉRIO.")},
        {2, kIndiceMde, QStringLiteral("APLICAÇÃO DE RECURSOS NA EDUCAÇÃO - MDE"),
         QStringLiteral("Não há Receita/Depesa com EDUCAÇÃO - MDE.")},
        {3, kIndiceSus, QStringLiteral("APLICAÇÃO DE RECURSOS NA SAÚDE - SUS"),
         QStringLiteral("Não há Receita/Depesa com SAÚDE - SUS.")},
        {4, kIndiceRecursosProprios, QStringLiteral("APLICAÇÃO DE RECURSOS NA SAÚDE - RECURSOS PRÓPRIOS"),
         QStringLiteral("Não há Receita/Depesa com SAÚDE - RECURSOS PRÓPRIOS.")},
    };
    return v;
}

GeradoresIndicesLegais& geradoresIndicesLegais()
{
    // One instance for the whole program, built at the first call, so registering generators
    // doesn't depend on the order in which source files are initialized.
    static GeradoresIndicesLegais g;
    return g;
}

std::shared_ptr<report::MemoryRowSource> consultaAplicacaoRecursos(db::Database& banco, const QString& cpf)
{
    db::Query q(banco);
    q.setSql(kSqlLinhasIndices);
    q.bind("cpf", cpf);
    q.open();
    // Column names come from the query itself, so the report can look up whatever TBREL01 holds.
    QStringList colunas;
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto linhas = std::make_shared<report::MemoryRowSource>(colunas);
    for (const auto& r : q.rows())
        linhas->addRow(r);
    return linhas;
}

void CalcularIndicesLegais(db::Database& banco, const QStringList& marcados, const QString& cpf,
                           const QString& competencia, const std::function<void(report::Report&)>& emitir)
{
    const GeradoresIndicesLegais& g = geradoresIndicesLegais();
    for (const auto& [item, dozeMeses] :
         {std::pair{kIndicePessoalExercicio, false}, std::pair{kIndicePessoal12Meses, true}})
        if (marcados.contains(item) && g.DemonstrativoDespesaComPessoal)
            g.DemonstrativoDespesaComPessoal(banco, dozeMeses, emitir);
    // A competencia of 032024 becomes "ATÉ: 03/2024".
    const QString subtitulo = QStringLiteral("ATÉ: ") + competencia.left(2) + u'/' + competencia.mid(2, 4);
    for (const IndiceAplicacao& i : indicesAplicacao()) {
        if (!marcados.contains(i.item))
            continue;
        // The work rows go whatever happens to the statement.
        struct Limpeza {
            db::Database& b;
            const QString& cpf;
            ~Limpeza()
            {
                // An exception leaving a destructor would end the program, so a failed cleanup is
                // swallowed; the delete before the next build removes what remained.
                try {
                    b.execute(kSqlApagar, {{"cpf", cpf}});
                } catch (const std::exception&) {}
            }
        } limpeza{banco, cpf};
        // Rows left by an interrupted run would otherwise be printed together with the new ones.
        banco.execute(kSqlApagar, {{"cpf", cpf}});
        if (g.GerarAplicacaoRecursosEducacaoSaude)
            g.GerarAplicacaoRecursosEducacaoSaude(banco, i.tipo, cpf, competencia);
        auto linhas = consultaAplicacaoRecursos(banco, cpf);
        if (linhas->rowCount() == 0) {
            ui().message(kCaptionSistema, i.semDados, MsgIcon::Question);
            continue;
        }
        // rel lives just for this pass, so emitir must be done with it on return. It is declared
        // after limpeza and therefore destroyed before the work rows are deleted.
        TQr_Emi_Rel_ReceitaDespesaFUNDEB_SAUDE rel(i.tipo, i.titulo, subtitulo, competencia.mid(2, 4));
        rel.setRows(linhas);
        if (emitir)
            emitir(rel);
    }
}

} // namespace tavrin
