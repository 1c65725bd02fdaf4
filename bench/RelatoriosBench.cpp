// relatorios_bench: speed of the launcher's reports on a generated year, one
// line per report: rows, the raw floor (its main query fetched through
// db::Query alone), the time to the first page (query function plus the
// layout of the first page's rows), the total to a PDF file through the
// output road, the ratio total / floor, the pages written and the most the
// process held resident while the report ran (VmHWM, MiB). Not a test: run
// it through scripts/bench-relatorios.
//
//   relatorios_bench --banco /tmp/ano-grande.fdb
//
// Every report of the launcher gets a line in relatorios() below; the rows
// of the guides tab and the single documents theirs in emissaoGuias() and
// documentos(). Those run as the launcher's window runs them, beside their
// select read through the raw Firebird client (ClienteCru.h).
#include "ClienteCru.h"
#include "Medicao.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "report/DbRowSources.h"
#include "db/Dataset.h"
#include "execution/TdmGrupos.h"
#include "reports/grades/ConsultasGrade.h"
#include "reports/graficos/GraficosGerenciais.h"
#include "report/PageFrame.h"
#include "report/Render.h"
#include "reports/SaidaRelatorio.h"
#include "reports/execucao/TQrEmi_Funcao.h"
#include "reports/execucao/TQr_Emi_DespesaMensalFornecedorMedia.h"
#include "reports/LancadorRelatorios.h"
#include "reports/documentos/EmissaoGuias.h"
#include "reports/documentos/RelatoriosEmissaoGuias.h"
#include "reports/documentos/ImpressaoDocumentos.h"
#include "reports/documentos/TQrEmi_Empenho.h"
#include "reports/documentos/TQrEmi_Liquidacao.h"
#include "reports/execucao/TQr_Emi_EmpenhosAnulados.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoDespesa.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoTipoServico.h"
#include "reports/execucao/TQr_Emi_Rel_DespOrcPorConta.h"
#include "reports/execucao/TQr_Emi_Rel_PagamentoEmpenhosNoMes.h"
#include "reports/execucao/TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada.h"
#include "reports/execucao/TQr_Emi_Rel_RelacaoDecretos.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhos.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagar.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagarPorFornecedor.h"
#include "reports/execucao/RelatoriosTesouraria.h"
#include "reports/execucao/TQrEmi_Diario_Financeiro.h"
#include "reports/execucao/TQrEmi_Rel_Resumo_Detalhado_Conta.h"
#include "reports/execucao/TQrEmi_Resumo_ContaBancarias.h"
#include "reports/execucao/TQrEmi_Transferencias.h"
#include "reports/execucao/TQr_Emi_Rel_DE_APagarDoExercicio.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeObras.h"
#include "reports/execucao/TQrEmi_RestosAPagar_para_balanco.h"
#include "reports/execucao/TQr_Emi_Rel_ConsultaLicitacao.h"
#include "reports/execucao/TQr_Emi_Rel_ConsultaLicitacaoVencida.h"
#include "reports/execucao/TQr_Emi_Rel_PagamentoRP.h"
#include "reports/execucao/TQr_Emi_Rel_RelacaoRestosAPagar.h"
#include "reports/execucao/ConsolidacoesSistn.h"
#include "reports/execucao/ReceitaDespesaFonte.h"
#include "reports/execucao/ResumosSiops.h"
#include "reports/execucao/TQrEmi_GrupoFolhaEmpenho.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoSIOPE.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoSIOPS.h"
#include "reports/execucao/TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN.h"
#include "reports/execucao/TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN.h"
#include "reports/execucao/RelatoriosReceita.h"
#include "reports/execucao/TQrEmiRelConferenciaConta.h"
#include "reports/execucao/TQrEmiRelConferenciaRetencaoExtraConta.h"
#include "reports/execucao/TQrEmi_RecDesp_Extra_Fonte.h"
#include "reports/execucao/TQrEmi_Receita_Extra_Conta_Fonte.h"
#include "reports/execucao/TQrEmi_RelacaoReceitaExercicio.h"
#include "reports/execucao/TQrEmi_RetencaoINSSporOrgao.h"
#include "reports/execucao/TQr_Emi_Rel_RecDesDetalhadoPorConta.h"
#include "execution/TQr_Emi_Rel_ImpostosRecolhidos.h"
#include "shell/Bancos.h"
#include "shell/ConsultasSaldo.h"
#include "shell/TdmRelFinanceiro.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"
#include "accounting/layouts/execucao/TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid.h"
#include "statements/ConferenciaContratosALiquidar.h"
#include "statements/bens/AnexoXXI_BensIncorporados.h"
#include "statements/bens/TQr_Emi_Balanco_Despesas_Capital.h"
#include "statements/bens/TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace tavrin;

namespace {

// One line of the table, as factories that main() calls in a fixed order: `sql` for the floor,
// `consulta` and `criar` for the total, then both again for the first page. The entries are built
// long before they run, so their lambdas hold copies of the selections. The one exception, the
// opening balance's layout, refers to the database, which main() keeps connected until every line
// is printed.
struct Medida {
    QString nome;
    // An empty function is a meaningful value here: main() tests it and, when it is empty, takes
    // the floor from pisoDaRodada(), which records what `consulta` sends.
    std::function<ConsultaRelatorio()> sql;
    // Runs afresh for every measurement: once for the total, once for the first page, and once
    // more beforehand when `sql` is empty. It must therefore bear repetition, also where it fills
    // a work table before reading it back.
    std::function<std::shared_ptr<const report::RowSource>(db::Database&)> consulta;
    // Called only after `consulta` has returned, in the total as in the first page. The
    // extra-budget report by fonte relies on that order, because its layout takes balances its
    // query function has just computed. Whatever a layout reads while it is being made counts in
    // the measured time.
    SaidaRelatorio::CriarLayout criar;
    // The other readings the report sums, run in the floor after the main query.
    std::function<std::vector<ConsultaRelatorio>()> outrasLeituras = {};
};

// The floor of a report without a main query of its own (`sql` empty): the
// statements one run of its query function sends, run again by the raw
// client (a run that writes its rows to a work table: in a transaction
// rolled back). The rows are those the report prints.
bench::PisoCru pisoDaRodada(const Medida& m, db::Database& banco, const QString& arquivoBanco)
{
    // The recorder must exist before the query function runs, or its first statements would be
    // lost, and it is stopped before its list is read and run again.
    bench::SentencasGravadas gravadas(banco, true);
    // This run is not timed. It serves to collect the statements and to learn how many rows the
    // report prints, so the rows themselves are dropped.
    const int linhas = m.consulta(banco)->rowCount();
    gravadas.parar();
    const auto& s = gravadas.sentencas();
    // One statement that does not begin with "select" or "with" sends the whole list down the
    // writing road. Blanks in front and letter case do not matter: "  SELECT ..." counts as
    // reading, "insert into ..." as writing, and so does anything else, such as a procedure call.
    const bool escreve = std::any_of(s.begin(), s.end(), [](const bench::SelectCru& c) {
        const QString t = QString::fromStdString(c.sql).trimmed();
        return !t.startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
               !t.startsWith(QLatin1String("with"), Qt::CaseInsensitive);
    });
    bench::PisoCru p = escreve ? bench::pisoCruEscrita(arquivoBanco, s) : bench::pisoCru(arquivoBanco, s);
    // Replaces the raw client's own count, which covers the statements it ran rather than the
    // printed lines. main() divides this number by the pages to find the rows of the first page,
    // so it has to be the report's.
    p.linhas = linhas;
    return p;
}

// A batch row of the guides tab or a single document: the select it runs
// (or, for a document, its raw selection) as the floor, and either the
// launcher's branch of the row (`botao`) or the run up to the laid-out
// report (null: no row).
struct MedidaDocumento {
    // The name also steers the run: --so matches against it, and main() adds a line to the batch
    // totals when it starts with "Guias ". The single documents are called "Guia de ...", without
    // the s, and so stay out of those totals.
    QString nome;
    ConsultaRelatorio piso;
    // Used only when `botao` is empty; the batch rows leave it unset. When it returns null main()
    // prints nothing for the document, and its line shows 0 pages.
    std::function<std::unique_ptr<report::Report>(db::Database&)> preparar;
    // A name here takes precedence: main() then runs the launcher's branch registered under it and
    // does not touch `preparar`.
    QString botao = {};
    // The statements the run sends before `piso`, which its floor reads too.
    std::vector<ConsultaRelatorio> pisoAntes = {};
};

// The answers of the operator the batch asks: "N" to the retention question
// (the ordinary guides) and No to any question (row 02 without a source).
class RespostasLote : public Interaction {
public:
    // Messages are dropped, so a branch that has something to tell the operator runs on instead of
    // waiting for a click that would also be timed.
    void message(const QString&, const QString&, MsgIcon) override {}
    bool question(const QString&, const QString&) override { return false; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        // The same answer goes to whatever text is asked, without looking at the prompt or its
        // default. emissaoGuias() builds the floor with this "N" too; the two must stay equal, or
        // the floor would read a different set of guides from the run.
        return QStringLiteral("N");
    }
    std::optional<QString> password(const QString&, const QString&) override { return std::nullopt; }
    std::optional<int> pick(const QString&, const QString&, const QStringList&, int) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> chooseOpenFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

// The first `n` rows of a source: the rows of the first page.
class PrimeirasLinhas : public report::RowSource {
public:
    // Shares ownership of the source and copies no rows, so cutting a large result costs nothing
    // by itself and the source lives as long as the layout that holds this object.
    PrimeirasLinhas(std::shared_ptr<const report::RowSource> s, int n) : s_(std::move(s)), n_(n) {}
    // The smaller of the cut and what exists: with a cut of 40, a source of 1000 rows shows 40 and
    // a source of 25 shows 25. An empty source stays empty even though main() passes a cut of at
    // least 1.
    int rowCount() const override { return std::min(n_, s_->rowCount()); }
    // The cut is tested first, so the source is not asked for a row beyond it: with a cut of 40,
    // row 39 is looked up and row 40 is refused at once.
    bool hasRow(int row) const override { return row < n_ && s_->hasRow(row); }
    int columnIndex(const QString& name) const override { return s_->columnIndex(name); }
    // Not checked against the cut; the reader is expected to stay within rowCount() or hasRow().
    db::Value value(int row, int column) const override { return s_->value(row, column); }

private:
    std::shared_ptr<const report::RowSource> s_;
    int n_;
};

// The bank account with the most movements of the year, the ledgers' worst case.
int contaMaisMovimentada(db::Database& banco)
{
    // The inner join leaves out accounts without movements, and the count is of joined cash rows:
    // an account with 1200 movements wins over one with 900. Between equal counts the order is not
    // fixed, so the chosen account may then differ from run to run.
    return int(banco
                   .value(QStringLiteral("select first 1 p.CODIGO from TBPCONTAS p join TBCAIXA c on c.CODCONTA = "
                                         "p.CODIGO where p.TIPOCONTA = '1' group by p.CODIGO order by count(*) desc"))
                   .asInteger());
}

// The extra-budget account with the most movements.
int extraMaisMovimentada(db::Database& banco)
{
    // Works on the movements alone, without joining the accounts: CHAVE is the account of an
    // extra-budget row, and both revenue and expense rows (RD 1 and 2) count towards the busiest.
    return int(banco
                   .value(QStringLiteral("select first 1 CHAVE from TBCAIXA where OE = 2 and RD in (1, 2) "
                                         "group by CHAVE order by count(*) desc"))
                   .asInteger());
}

// The ledger functions return their statement in a type of their own. This gives it the shape that
// Medida::sql hands to the raw client, with the same text and bound values.
ConsultaRelatorio comoConsulta(const ConsultaRazao& c)
{
    return {c.sql, c.params};
}

// The treasury reports: the ledgers on the busiest accounts, the diary for
// the year and for December, the summaries and the retentions to pay.
std::vector<Medida> relatoriosTesouraria(int ano, int conta, int extra)
{
    // Both dates belong to the year, and everything below derives from them: for 2021 the ledgers,
    // the diary and the summaries run from 01/01/2021 to 31/12/2021, and the text form of the
    // first day is what the opening balances are asked for.
    const QDate inicio(ano, 1, 1), fim(ano, 12, 31);
    const QString d1 = QStringLiteral("01/01/%1").arg(ano);
    const QString titulo = QStringLiteral("RAZÃO");
    // The three ledgers differ in the view and in the account: the net and the budget view read
    // the bank account, the extra view the extra-budget one. A bank code in the third selection
    // would measure a ledger of the wrong kind of account.
    SelecaoExtratoConta liquido{{conta}, inicio, fim, VisaoRazao::Liquido, {}, {}};
    SelecaoExtratoConta orcamentario{{conta}, inicio, fim, VisaoRazao::Orcamentario, {}, {}};
    SelecaoExtratoConta extraorc{{extra}, inicio, fim, VisaoRazao::Extra, {}, {}};
    const SelecaoDiario diario{inicio, fim};
    const SelecaoDiario dezembro{QDate(ano, 12, 1), fim};
    const SelecaoResumoContas resumo{inicio, fim};
    SelecaoTransferencias transf;
    transf.inicio = inicio;
    transf.fim = fim;
    // The competência is month and year written together, so for 2021 the text is "122021". The
    // other builders use the same form.
    const SelecaoDEAPagar deAPagar{
        inicio, fim, QStringLiteral("12%1").arg(ano), std::nullopt, EscopoImpressao::Incorporacoes, 0};
    const SelecaoResumoDetalhado detalhado{conta, inicio, fim};
    // Puts off the opening balance until a lambda below calls it, so its cost falls into the
    // measured run and not into the building of the table. It is fixed to the bank account; the
    // extra-budget ledger calls CalcularSaldoConta itself, with its own account and "S".
    const auto saldo = [conta, d1](const char* extraFlag) {
        return CalcularSaldoConta(conta, d1, QString::fromLatin1(extraFlag), {});
    };
    // clang-format off
    return {
        {"Razão (Valores Líquidos)", [=] { return comoConsulta(sqlConsultaExtratoConta(liquido)); },
         [=](db::Database& b) { return cursorExtratoConta(b, liquido); },
         [=] { return std::make_unique<TQrEmi_ExtratoConta>(titulo, QString(), saldo("N"), true); }},
        {"Razão (Valores Orçamentários)", [=] { return comoConsulta(sqlConsultaExtratoConta(orcamentario)); },
         [=](db::Database& b) { return cursorExtratoConta(b, orcamentario); },
         [=] { return std::make_unique<TQrEmi_ExtratoContaOrcamentario>(titulo, QString(), conta, saldo("N")); }},
        {"Extrato Extraorçamentário", [=] { return comoConsulta(sqlConsultaExtratoConta(extraorc)); },
         [=](db::Database& b) { return cursorExtratoConta(b, extraorc); },
         [=] { return std::make_unique<TQrEmi_ExtratoContaExtra>(titulo, QString(), extra,
               CalcularSaldoConta(extra, d1, QStringLiteral("S"), {}), true); }},
        {"Diário Financeiro (ano)", [=] { return sqlConsultaDiario(diario); },
         [=](db::Database& b) { return consultaDiario(b, diario); },
         [] { return std::make_unique<TQrEmi_Diario_Financeiro>(); }},
        {"Diário Financeiro (dezembro)", [=] { return sqlConsultaDiario(dezembro); },
         [=](db::Database& b) { return consultaDiario(b, dezembro); },
         [] { return std::make_unique<TQrEmi_Diario_Financeiro>(); }},
        // Floor: the period's sums per account and kind of movement it reads.
        {"Resumo dos Saldos das Contas", [=] { return sqlSomasResumoContas(resumo); },
         [=](db::Database& b) { return consultaResumoContas(b, resumo); },
         [] { return std::make_unique<TQrEmi_Resumo_ContaBancarias>(); }},
        {"Transferência de Valores", [=] { return sqlConsultaTransferencias(transf); },
         [=](db::Database& b) { return consultaTransferencias(b, transf); },
         [] { return std::make_unique<TQrEmi_TransferenciaValores>(true); }},
        {"Despesas Extra a Pagar", [=] { return sqlConsultaDEAPagar(deAPagar); },
         [=](db::Database& b) { return consultaDEAPagar(b, deAPagar); },
         [] { return std::make_unique<TQr_Emi_Rel_DE_APagarDoExercicio>(); }},
        // Floor: the statements that sum the account's movements of the year into the sixteen sections.
        {"Resumo Detalhado da Conta", {},
         [=](db::Database& b) {
             // From the inside out: the year's sums are read, joined to the opening balance into
             // the body, and the body is turned into printable rows. `sql` is empty for this
             // report, so pisoDaRodada() runs this same chain once to record its statements.
             return linhasResumoDetalhado(corpoResumoDetalhado(saldo("N"), consultaResumoDetalhado(b, detalhado)));
         },
         [] { return std::make_unique<TQrEmi_Rel_Resumo_Detalhado_Conta>(); }},
    };
    // clang-format on
}

// The consolidations for the federal returns, competência 12, every work group.
std::vector<Medida> relatoriosConsolidacao(db::Database& banco, int ano)
{
    // Every managing unit of the year.
    SelecaoReceitaDespesaFonte fonte{QStringLiteral("12%1").arg(ano), {}, QStringLiteral("2")};
    // The units are read while the table is built, outside any timing. The list has to be complete
    // before the return below, because the lambdas copy `fonte` at that point and would not see
    // units added later.
    db::Query q(banco);
    q.setSql(QStringLiteral("select distinct UND_GESTORA from TBORGAO where UND_GESTORA is not null"));
    q.open();
    for (; !q.eof(); q.next())
        fonte.unidadesGestoras << q.field(0).asString().trimmed();
    // Shared by the four SISTN reports. 419 and 420 also share one statement, as do 421 and 422,
    // so the floors of a pair read the same data and the difference in their totals comes from the
    // query function and the layout.
    const SelecaoSistn sistn{
        QStringLiteral("12%1").arg(ano), EscopoImpressao::Incorporacoes, 0, std::nullopt, std::nullopt, {}};
    // Serves both summaries that follow, again with a single statement for the two floors. The
    // competência is taken from the SISTN selection, so that all these reports stay on the same
    // month.
    const SelecaoResumoSiops siops{sistn.competencia, EscopoImpressao::Incorporacoes, 0, std::nullopt,
                                   QStringLiteral("2")};
    const SelecaoGrupoFolha folha{sistn.competencia, EscopoImpressao::Incorporacoes, 0, {}};
    using Categoria = TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN;
    using Funcao = TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN;
    // clang-format off
    return {
        {"SISTN 419 Categoria Econômica", [=] { return sqlConsultaSistnCategoria(sistn); },
         [=](db::Database& b) { return consultaSistnCategoria(b, sistn); },
         [] { return std::make_unique<Categoria>(false); }},
        {"SISTN 420 Função e Subfunção", [=] { return sqlConsultaSistnCategoria(sistn); },
         [=](db::Database& b) { return consultaSistnFuncao(b, sistn); },
         [] { return std::make_unique<Funcao>(false); }},
        {"SISTN 421 Restos por Categoria", [=] { return sqlConsultaSistnRestos(sistn); },
         [=](db::Database& b) { return consultaSistnRestosCategoria(b, sistn); },
         [] { return std::make_unique<Categoria>(true); }},
        {"SISTN 422 Restos por Função", [=] { return sqlConsultaSistnRestos(sistn); },
         [=](db::Database& b) { return consultaSistnRestosFuncao(b, sistn); },
         [] { return std::make_unique<Funcao>(true); }},
        {"Resumo Nat. Despesa e Tipo de Serviço", [=] { return sqlConsultaResumoSiops(siops); },
         [=](db::Database& b) { return consultaResumoNaturezaServico(b, siops); },
         [] { return std::make_unique<TQr_Emi_Rel_ConsolidadoSIOPS>(); }},
        {"Resumo Ação/Fonte/Nat. Despesa", [=] { return sqlConsultaResumoSiops(siops); },
         [=](db::Database& b) { return consultaResumoFuncaoFonte(b, siops); },
         [] { return std::make_unique<TQr_Emi_Rel_ConsolidadoSIOPE>(); }},
        {"Receitas e Despesas por Fonte", [=] { return sqlConsultaReceitaDespesaFonte(fonte); },
         [=](db::Database& b) { return consultaReceitaDespesaFonte(b, fonte); },
         [] { return std::make_unique<TQr_Rel_Receita_Despesa_Fonte>(); }},
        {"Disponibilidade por Destinação (DDR)", [=] { return sqlConsultaReceitaDespesaFonte(fonte); },
         [=](db::Database& b) { return consultaDDR(b, fonte); },
         [] { return std::make_unique<TQr_Rel_DDR_Fonte>(); }},
        {"Empenhos de Folha por Agrupamento", [=] { return sqlConsultaGrupoFolha(folha); },
         [=](db::Database& b) { return consultaGrupoFolha(b, folha); },
         [] { return std::make_unique<TQrEmi_GrupoFolhaEmpenho>(true); }},
    };
    // clang-format on
}

// The revenue lists, conferences, withheld taxes, extra-budget by fonte
// (every managing unit) and INSS retentions for the whole year: the lists
// and conferences of one account on the busiest bank and extra-budget
// accounts, the rest on every account.
std::vector<Medida> relatoriosReceita(db::Database& banco, int ano, int conta, int extra)
{
    // The common filter of this group: the whole year, every body, no account. The reports of one
    // account use the two copies below.
    FiltroExecucao f;
    f.inicio = QDate(ano, 1, 1);
    f.fim = QDate(ano, 12, 31);
    f.competencia = Competencia(12, ano);
    f.escopo = EscopoImpressao::Incorporacoes;
    // Copied only after the period, competência and scope are set; a field set on `f` further down
    // would not reach the copies. The bank account goes into this copy and the extra-budget
    // account into the next, as text, since the filter holds its account that way.
    FiltroExecucao daConta = f;
    daConta.conta = QString::number(conta);
    FiltroExecucao daExtra = f;
    daExtra.conta = QString::number(extra);
    // The budget revenue list takes the filter without an account, while the two extra-budget
    // lists are tied to the busiest extra account.
    const SelecaoRelacaoConta orcamentaria{TipoRelacaoConta::ReceitaOrcamentaria, f, std::nullopt};
    const SelecaoRelacaoConta receitaExtra{TipoRelacaoConta::ReceitaExtra, daExtra, std::nullopt};
    const SelecaoRelacaoConta despesaExtra{TipoRelacaoConta::DespesaExtra, daExtra, std::nullopt};
    const SelecaoReceitaExercicio exercicio{f, 1, 1};
    // Retentions and revenue are checked over every account. Only the conference of postings
    // further down is limited, to the busiest bank account.
    const SelecaoConferencia retencao{SelecaoConferencia::Tipo::Retencao, f};
    const SelecaoConferencia receita{SelecaoConferencia::Tipo::Receita, f};
    const SelecaoConferencia lancamentos{SelecaoConferencia::Tipo::Lancamentos, daConta};
    // The two selections feed the same query function and layout class: the first over every
    // account with the flag off, the second over the extra-budget account with it on. The layout
    // gets the opposite flag in the table below, so the two have to be changed together.
    const SelecaoImpostos impostos{f, false};
    const SelecaoImpostos retidos{daExtra, true};
    const SelecaoConferenciaExtra conferenciaExtra{f, false};
    QStringList ugs;
    // The list must be complete before `porFonte` copies it and gruposDasUGs() resolves it, which
    // is why both stand after the loop.
    db::Query u(banco);
    u.setSql(QStringLiteral("select distinct UND_GESTORA from TBORGAO where UND_GESTORA is not null"));
    u.open();
    for (; !u.eof(); u.next())
        ugs << u.field(QStringLiteral("UND_GESTORA")).asString().trimmed();
    const SelecaoRecDespExtraFonte porFonte{f, ugs, QStringLiteral("2")};
    // Resolved once, here, outside the timing. Only the floor's statement takes the groups;
    // consultaRecDespExtraFonte() is handed the units alone.
    const QList<int> grupos = gruposDasUGs(banco, ugs);
    const SelecaoReceitaExtraContaFonte contaFonte{f, QStringLiteral("2")};
    // The retention account with most retentions of nature 339036 or 449051.
    const int inss = int(banco
                             .value(QStringLiteral("select first 1 c.CHAVE from TBCAIXA c join TBEMPENHO e on e.NEMP = "
                                                   "c.NEMP where c.RD = 1 and c.OE = 2 and substring(e.NDESP from 1 "
                                                   "for 6) in ('339036','449051') group by c.CHAVE order by count(*) "
                                                   "desc"))
                             .asInteger());
    // Both INSS reports, by prestador and by órgão, run on this one selection, so their lines can
    // be compared with each other.
    const SelecaoRetencaoINSS retencaoINSS{f, inss, 1, {}};
    // The opening balances are part of the run of report 16: computed with its rows.
    auto saldos = std::make_shared<SaldosExtraFonte>();
    // clang-format off
    return {
        {"Relação de Receitas Orçamentárias", [=] { return sqlConsultaRelacaoConta(orcamentaria); },
         [=](db::Database& b) { return consultaRelacaoConta(b, orcamentaria); },
         [] { return std::make_unique<TQr_Emi_Rel_RecDesDetalhadoPorConta>(TipoRelacaoConta::ReceitaOrcamentaria, true); }},
        {"Relação de Receitas Extra por Conta", [=] { return sqlConsultaRelacaoConta(receitaExtra); },
         [=](db::Database& b) { return consultaRelacaoConta(b, receitaExtra); },
         [] { return std::make_unique<TQr_Emi_Rel_RecDesDetalhadoPorConta>(TipoRelacaoConta::ReceitaExtra, false); }},
        {"Relação de Despesas Extra por Conta", [=] { return sqlConsultaRelacaoConta(despesaExtra); },
         [=](db::Database& b) { return consultaRelacaoConta(b, despesaExtra); },
         [] { return std::make_unique<TQr_Emi_Rel_RecDesDetalhadoPorConta>(TipoRelacaoConta::DespesaExtra, false); }},
        {"Relação das Receitas do Exercício", [=] { return sqlConsultaReceitaExercicio(exercicio); },
         [=](db::Database& b) { return consultaReceitaExercicio(b, exercicio); },
         [] { return std::make_unique<TQrEmi_RelacaoReceitaExercicio>(false); }},
        {"Conferência de Retenção Orçamentária", [=] { return sqlConsultaConferencia(retencao); },
         [=](db::Database& b) { return cursorConferencia(b, retencao); },
         [] { return std::make_unique<TQrEmiRelConferenciaConta>(); }},
        {"Conferência de Receita (Orç. e Extra)", [=] { return sqlConsultaConferencia(receita); },
         [=](db::Database& b) { return cursorConferencia(b, receita); },
         [] { return std::make_unique<TQrEmiRelConferenciaConta>(); }},
        {"Conferência de Lançamentos", [=] { return sqlConsultaConferencia(lancamentos); },
         [=](db::Database& b) { return cursorConferencia(b, lancamentos); },
         [] { return std::make_unique<TQrEmiRelConferenciaConta>(); }},
        {"Impostos Recolhidos", [=] { return sqlConsultaImpostos(impostos); },
         [=](db::Database& b) { return cursorImpostos(b, impostos); },
         [] { return std::make_unique<TQr_Emi_Rel_ImpostosRecolhidos>(true); }},
        {"Receitas de Retenção por Fornecedor", [=] { return sqlConsultaImpostos(retidos); },
         [=](db::Database& b) { return cursorImpostos(b, retidos); },
         [] { return std::make_unique<TQr_Emi_Rel_ImpostosRecolhidos>(false); }},
        {"Conferência Extraorçamentária", [=] { return sqlConsultaConferenciaExtra(conferenciaExtra); },
         [=](db::Database& b) { return consultaConferenciaExtra(b, conferenciaExtra); },
         [] { return std::make_unique<TQrEmiRelConferenciaRetencaoExtraConta>(true); }},
        {"Rec. e Desp. Extra por Fonte (todas UG)", [=] { return sqlConsultaRecDespExtraFonte(porFonte, grupos); },
         [=](db::Database& b) {
             // The rows are kept in a variable because the balances are computed from them before
             // they are handed on. The balances travel to the layout through the shared pointer:
             // each lambda owns a copy of the pointer but all point to one object, so what is
             // written here is what the layout reads when it is made afterwards. Each new run
             // overwrites the previous balances.
             auto linhas = consultaRecDespExtraFonte(b, porFonte);
             *saldos = saldosExtraFonte(*linhas, porFonte);
             return linhas;
         },
         [=] { return std::make_unique<TQrEmi_RecDesp_Extra_Fonte>(*saldos); }},
        {"Receitas Extra por Conta e Fonte", [=] { return sqlConsultaReceitaExtraContaFonte(contaFonte); },
         [=](db::Database& b) { return consultaReceitaExtraContaFonte(b, contaFonte); },
         [] { return std::make_unique<TQrEmi_Receita_Extra_Conta_Fonte>(); }},
        {"Retenção do INSS por Prestador", [=] { return sqlConsultaRetencaoINSS(retencaoINSS); },
         [=](db::Database& b) { return consultaRetencaoINSS(b, retencaoINSS); },
         [] { return std::make_unique<TQrEmi_RetencaoINSSporPrestador>(QString(), true); }},
        {"Retenção do INSS por Órgão", [=] { return sqlConsultaRetencaoINSSOrgao(retencaoINSS); },
         [=](db::Database& b) { return consultaRetencaoINSSOrgao(b, retencaoINSS); },
         [] { return std::make_unique<TQrEmi_RetencaoINSSporOrgao>(QString(), QString(), true); }},
    };
    // clang-format on
}

// Builds the expenditure reports without touching the database: the one value that must be looked
// up, the account of the report by bank account, comes in as a parameter. The other selections
// follow from the year alone, and the lambdas carry copies of them.
std::vector<Medida> relatorios(int ano, int contaMaisPaga)
{
    const QDate inicio(ano, 1, 1), fim(ano, 12, 31);
    const QString competencia = QStringLiteral("12%1").arg(ano);
    // The cut-off date is set to the last day of the period, so for 2021 the commitments are seen
    // as they stood on 31/12/2021. The fields not set here keep the defaults of the selection.
    SelecaoRelacaoEmpenhos relacao;
    relacao.inicio = inicio;
    relacao.fim = fim;
    relacao.corte.data = fim;
    // The base for three reports. The alphabetical and the supplier lists are copied from it once
    // its dates and competência are filled, and change nothing but the order, so the three lines
    // measure the same commitments sorted in different ways.
    SelecaoEmpenhosAPagar aPagar;
    aPagar.inicio = inicio;
    aPagar.fim = fim;
    aPagar.competencia = competencia;
    SelecaoEmpenhosAPagar alfa = aPagar;
    alfa.ordem = SelecaoEmpenhosAPagar::Ordem::Alfabetica;
    SelecaoEmpenhosAPagar meta = aPagar;
    meta.ordem = SelecaoEmpenhosAPagar::Ordem::Fornecedor;
    const SelecaoEmpenhosAnulados anulados{inicio, fim, competencia, EscopoImpressao::Incorporacoes, 0};
    const SelecaoDecretos decretos{inicio, fim, EscopoImpressao::Incorporacoes, 0};
    // Used as it is for the list by órgão and, with soFonte turned on in the copy below, for the
    // one by fonte. The layouts in the table get the same choice as their first argument;
    // selection and layout have to agree.
    SelecaoPagamentoEmpenhos pagamentos;
    pagamentos.inicio = inicio;
    pagamentos.fim = fim;
    pagamentos.versaoFonte = QStringLiteral("2");
    SelecaoPagamentoEmpenhos pagamentosFonte = pagamentos;
    pagamentosFonte.soFonte = true;
    const SelecaoResumoDespesa resumo{competencia, EscopoImpressao::Incorporacoes, 0};
    const SelecaoConsolidadoOrgaoFonte orgaoFonte{
        inicio, fim, EscopoImpressao::Incorporacoes, 0, QStringLiteral("2"), std::nullopt};
    const SelecaoConsolidadoTipoServico tipoServico{competencia, EscopoImpressao::Incorporacoes, 0};
    const SelecaoDespesaFuncao funcao{inicio, fim, EscopoImpressao::Incorporacoes, 0};
    // Only the competência is given to this selection and the next one; the rest stays at the
    // defaults of the types.
    SelecaoConsolidadoFornecedor fornecedor;
    fornecedor.competencia = competencia;
    SelecaoDespesaMensalFornecedor media;
    media.competencia = competencia;
    // Filter 01: the bank account with most budget payments is chosen in main(); any account serves the floor.
    SelecaoDespOrcPorConta porConta{inicio, fim, contaMaisPaga, false, EscopoImpressao::Incorporacoes, 0};
    // clang-format off
    return {
        {"Relação de Empenhos (Especificando Filtros)", [=] { return sqlConsultaRelacaoDosEmpenhos(relacao); },
         [=](db::Database& b) { return consultaRelacaoDosEmpenhos(b, relacao); },
         [] { return std::make_unique<TQr_Emi_RelacaoDosEmpenhos>(true, false); }},
        {"Empenhos a Pagar por Unidade", [=] { return sqlConsultaEmpenhosAPagar(aPagar); },
         [=](db::Database& b) { return consultaEmpenhosAPagar(b, aPagar); },
         [] { return std::make_unique<TQr_Emi_RelacaoDosEmpenhosAPagar>(false, false); }},
        {"Empenhos a Pagar (Alfabética)", [=] { return sqlConsultaEmpenhosAPagar(alfa); },
         [=](db::Database& b) { return consultaEmpenhosAPagar(b, alfa); },
         [] { return std::make_unique<TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa>(); }},
        {"Empenhos por Tipo de Meta (Fornecedor)", [=] { return sqlConsultaEmpenhosAPagar(meta); },
         [=](db::Database& b) { return consultaEmpenhosAPagar(b, meta); },
         [] { return std::make_unique<TQr_Emi_RelacaoDosEmpenhosAPagarPorFornecedor>(false, true); }},
        {"Empenhos Anulados", [=] { return sqlConsultaEmpenhosAnulados(anulados); },
         [=](db::Database& b) { return consultaEmpenhosAnulados(b, anulados); },
         [] { return std::make_unique<TQr_Emi_EmpenhosAnulados>(true); }},
        {"Relação dos Decretos", [=] { return sqlConsultaDecretos(decretos); },
         [=](db::Database& b) { return consultaDecretos(b, decretos); },
         [] { return std::make_unique<TQr_Emi_Rel_RelacaoDecretos>(); }},
        {"Pagamento de Empenhos - Fonte SAGRES", [=] { return sqlConsultaPagamentoEmpenhos(pagamentosFonte); },
         [=](db::Database& b) { return consultaPagamentoEmpenhos(b, pagamentosFonte); },
         [] { return std::make_unique<TQr_Emi_Rel_PagamentoEmpenhosNoMes>(true, false); }},
        {"Pagamento de Empenhos - Por Órgão", [=] { return sqlConsultaPagamentoEmpenhos(pagamentos); },
         [=](db::Database& b) { return consultaPagamentoEmpenhos(b, pagamentos); },
         [] { return std::make_unique<TQr_Emi_Rel_PagamentoEmpenhosNoMes>(false, false); }},
        {"Despesa Empenhada - Liquidada - Paga", [=] { return sqlConsultaResumoDespesa(resumo); },
         [=](db::Database& b) { return consultaResumoDespesa(b, resumo); },
         [] { return std::make_unique<TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada>(); }},
        {"Despesas Orçamentárias por Conta", [=] { return sqlConsultaDespOrcPorConta(porConta); },
         [=](db::Database& b) { return consultaDespOrcPorConta(b, porConta); },
         [] { return std::make_unique<TQr_Emi_Rel_DespOrcPorConta>(false); }},
        {"Despesa por Fornecedor", [=] { return sqlConsultaConsolidadoFornecedor(fornecedor); },
         [=](db::Database& b) { return consultaConsolidadoFornecedor(b, fornecedor); },
         [] { return std::make_unique<TQr_Emi_Rel_ConsolidadoTipoDespesa>(false); }},
        {"Consolidado Órgão, Fonte, Conta e Nat.", [=] { return sqlConsultaConsolidadoOrgaoFonte(orgaoFonte); },
         [=](db::Database& b) { return consultaConsolidadoOrgaoFonte(b, orgaoFonte); },
         [] { return std::make_unique<TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp>(true); }},
        // Floor: the suppliers and the month cells they are printed with.
        {"Despesa Mensal por Fornecedor (Média)", [=] { return sqlConsultaDespesaMensalFornecedor(media); },
         [=](db::Database& b) { return consultaDespesaMensalFornecedor(b, media); },
         [=] { return std::make_unique<TQr_Emi_DespesaMensalFornecedorMedia>(competencia); },
         [=] { return std::vector<ConsultaRelatorio>{sqlMesesDespesaMensalFornecedor(media)}; }},
        {"Despesa Empenhada por Função", [=] { return sqlConsultaDespesaFuncao(funcao); },
         [=](db::Database& b) { return consultaDespesaFuncao(b, funcao); },
         [] { return std::make_unique<TQrEmi_Funcao>(); }},
        {"Consolidado de Despesa por Tipo de Serviço", [=] { return sqlConsultaConsolidadoTipoServico(tipoServico); },
         [=](db::Database& b) { return consultaConsolidadoTipoServico(b, tipoServico); },
         [] { return std::make_unique<TQr_Emi_Rel_ConsolidadoTipoServico>(); }},
    };
    // clang-format on
}

// The restos a pagar lists and payments of the year, the opening balance's
// list for every managing unit, the procurement consultations over every
// procurement and the works demonstrative of December.
std::vector<Medida> relatoriosRestos(db::Database& banco, int ano)
{
    // December of the year, for example "122021", shared by the two lists of restos, the
    // procurements and the works demonstrative.
    const QString competencia = QStringLiteral("12%1").arg(ano);
    SelecaoRestosAPagar lista;
    lista.competencia = competencia;
    // The second list differs from the first in two ways, not only in its order: it is also
    // limited to the previous year, so for 2021 it asks for "2020". The numbers of rows of the two
    // lines need not match.
    SelecaoRestosAPagar alfa = lista;
    alfa.alfabetica = true;
    alfa.ano = QString::number(ano - 1);
    SelecaoPagamentoRP pagamentos;
    pagamentos.inicio = QDate(ano, 1, 1);
    pagamentos.fim = QDate(ano, 12, 31);
    pagamentos.versaoFonte = QStringLiteral("2");
    QStringList ugs;
    // Reads the units once for the opening balance report. Its main statement, its query function,
    // its exercise section and that section's floor all use this same list.
    const auto unidades = report::queryRows(
        banco, QStringLiteral("select distinct UND_GESTORA from TBORGAO where UND_GESTORA is not null"));
    for (int i = 0; i < unidades->rowCount(); ++i)
        ugs << unidades->value(i, 0).asString().trimmed();
    SelecaoLicitacao licitacao;
    licitacao.competencia = competencia;
    licitacao.modalidade = kModalidadeQualquer;
    // The layout of the expired procurements is given the last day of the year instead of today's
    // date, so that the measured report does not depend on the day the bench is run.
    const QDate fimDoAno(ano, 12, 31);
    // clang-format off
    return {
        {"Relação de Restos a Pagar (por Órgão)", [=] { return sqlConsultaRelacaoRestosAPagar(lista); },
         [=](db::Database& b) { return consultaRelacaoRestosAPagar(b, lista); },
         [] { return std::make_unique<TQr_Emi_Rel_RelacaoRestosAPagar>(false, true); }},
        {"Relação de Restos a Pagar (Alfabética)", [=] { return sqlConsultaRelacaoRestosAPagar(alfa); },
         [=](db::Database& b) { return consultaRelacaoRestosAPagar(b, alfa); },
         [] { return std::make_unique<TQr_Emi_Rel_RelacaoRestosAPagar>(true, false); }},
        {"Pagamento de Restos a Pagar", [=] { return sqlConsultaPagamentoRP(pagamentos); },
         [=](db::Database& b) { return consultaPagamentoRP(b, pagamentos); },
         [] { return std::make_unique<TQr_Emi_Rel_PagamentoRP>(false); }},
        // The total holds the exercise section's grouped query, read when the
        // layout is made: the floor reads it too.
        {"Restos a Pagar para Abertura", [=] { return sqlConsultaRestosParaAbertura(ugs); },
         [=](db::Database& b) { return consultaRestosParaAbertura(b, ugs); },
         [=, &banco] {
             // Read once and passed to both helpers, so the lines of the section and their total
             // come from the same data. The query runs each time a layout is made and thus weighs
             // on the total and on the first page; the entry's second reading puts it in the floor
             // as well.
             const auto contas = exercicioParaAbertura(banco, ugs);
             return std::make_unique<TQrEmi_RestosAPagar_para_balanco>(
                 QString::number(ano), linhasExercicioRP(contas), totalExercicioRP(contas));
         },
         [=] { return std::vector<ConsultaRelatorio>{sqlExercicioParaAbertura(ugs)}; }},
        {"Consulta de Licitação", [=] { return sqlConsultaLicitacao(licitacao); },
         [=](db::Database& b) { return consultaLicitacao(b, licitacao); },
         [] { return std::make_unique<TQr_Emi_Rel_ConsultaLicitacao>(); }},
        {"Consulta de Licitação Vencida", [] { return sqlConsultaLicitacaoVencida(EscopoImpressao::Incorporacoes, {}); },
         [](db::Database& b) { return consultaLicitacaoVencida(b, EscopoImpressao::Incorporacoes, {}); },
         [fimDoAno] { return std::make_unique<TQr_Emi_Rel_ConsultaLicitacaoVencida>(FiltroVencimento::Ate45Dias,
                                                                                   fimDoAno); }},
        // The floor: the statement that reads the works commitments with their sums.
        {"Consulta por Obra (Demonstrativo)", {},
         [=](db::Database& b) { return consultaDemonstrativoDeObras(b, competencia, std::nullopt); },
         [] { return std::make_unique<TQr_Emi_DemonstrativoDeObras>(); }},
    };
    // clang-format on
}

// The launcher's values for the guides tab in December: filter 03 on the
// whole month, every body, no filter 01 (every extra-budget account) and
// filter 04 on December's most frequent revenue code (row 02).
FiltroExecucao filtroGuiasDezembro(db::Database& banco, int ano)
{
    // The order of the assignments matters: the period is derived from the competência, and the
    // search for the revenue code binds that period. The finished filter is used twice, for the
    // floors in emissaoGuias() and for the runs in main(), so both see the same month and the same
    // code.
    FiltroExecucao f;
    f.competencia = Competencia(12, ano);
    std::tie(f.inicio, f.fim) = LancadorRelatorios::periodoDaCompetencia(f.competencia);
    f.escopo = EscopoImpressao::Incorporacoes;
    f.codigoReceita = banco
                          .value(QStringLiteral("select first 1 CODRECEITA from TBCAIXA where RD = 1 and OE = 1 and "
                                                "DATAMOV between :d1 and :d2 group by CODRECEITA order by count(*) "
                                                "desc"),
                                 {{QStringLiteral("d1"), f.inicio}, {QStringLiteral("d2"), f.fim}})
                          .asString()
                          .trimmed();
    return f;
}

// The rows 01 to 10 of "EMISSÃO DE GUIAS" run through their registered
// branches with the launcher's values `f` (the ordinary guides: retention
// "N"). The floor is the row's own select, with its joins and sums and the
// context's edition and competência.
std::vector<MedidaDocumento> emissaoGuias(const FiltroExecucao& f)
{
    // The launcher's filter translated once for all the rows, with the state's title from the
    // session context. The statements below read the context as well, so main() sets the year and
    // the competência before it calls this function.
    const FiltroEmissaoGuias g = filtroEmissaoGuias(f, ctx().TituloEstado);
    // The position is the row number less one: row 01 is RadioButton6 and row 08, at index 7, is
    // RadioButton16. The table needs an entry for each of the kLinhasEmissaoGuias rows, in the
    // order of the guides tab, since the loop indexes it without a check.
    const char* botoes[] = {"RadioButton6",  "RadioButton10", "RadioButton7",  "RadioButton8",  "RadioButton9",
                            "RadioButton45", "RadioButton15", "RadioButton16", "RadioButton57", "RadioButton62"};
    std::vector<MedidaDocumento> m;
    for (int linha = 1; linha <= kLinhasEmissaoGuias; ++linha) {
        // The "N" is the reply RespostasLote gives during the run, so the select read for the
        // floor is the one the ordinary guides use.
        ConsultaRelatorio piso = sqlEmissaoGuias(linha, g, {QStringLiteral("N"), {}});
        std::vector<ConsultaRelatorio> antes;
        // Row 08: the month's notes, which the print dialog lays out, after
        // the list of their numbers the dialog is handed.
        if (linha == 8) {
            // The interval is built from the same dates main() returns when the branch asks for
            // one; if the two drifted apart, the floor would read other notes than those printed.
            const SelecaoNotasEmpenho notas = selecaoNotasDaEmissao(IntervaloEmpenho{true, f.inicio, f.fim}, g);
            piso = sqlNotasEmpenho(notas);
            antes.push_back(sqlNumerosNotasEmpenho(notas));
        }
        // The number is padded to two digits, giving "Guias 08 (dezembro)". The prefix is what
        // main() looks for when it sums the batch. `preparar` stays empty because a button is
        // named.
        m.push_back({QStringLiteral("Guias %1 (dezembro)").arg(linha, 2, 10, QLatin1Char('0')),
                     std::move(piso),
                     {},
                     QString::fromLatin1(botoes[linha - 1]),
                     std::move(antes)});
    }
    return m;
}

// One document of each kind: the first record of December that prints it.
std::vector<MedidaDocumento> documentos(db::Database& banco, int ano)
{
    // Every search below binds these two dates, so each document is taken from December.
    const db::Params periodo{{QStringLiteral("d1"), QDate(ano, 12, 1)}, {QStringLiteral("d2"), QDate(ano, 12, 31)}};
    // The searches passed in all ask for the lowest code, which makes the choice repeatable: on
    // the same database every run of the bench prints the same documents.
    const auto primeiro = [&](const QString& sql) { return int(banco.value(sql, periodo).asInteger()); };
    // The condition is joined to the statement as text, so it has to be one of the fixed
    // conditions written in this function; only the dates are bound.
    const auto caixa = [&](const char* condicao) {
        return primeiro(QStringLiteral("select min(CODIGO) from TBCAIXA where DATAMOV between :d1 and :d2 and ") +
                        QString::fromLatin1(condicao));
    };
    // The floor of a cash document is just its own record, without the names and sums the document
    // also prints. The ratio of these lines therefore says more about the fixed cost of preparing
    // one page than about the reading.
    const auto pisoCaixa = [](int codigo) {
        return ConsultaRelatorio{QStringLiteral("select * from TBCAIXA where CODIGO = :codigo"),
                                 {{QStringLiteral("codigo"), codigo}}};
    };
    using D = DocumentoImpressao;
    // Returns a closure with its own copies of the request and the kind of document, since it runs
    // in main() after the local requests here are gone. The report it takes from the result may be
    // null, which main() allows for.
    const auto documento = [](D d, PedidoDocumento p) {
        return [d, p](db::Database& b) { return prepararDocumento(b, p, d).relatorio; };
    };
    // The code goes in twice, as the single record and as a list of one movement, so that the
    // request is complete for a document prepared from either.
    const auto pedidoCaixa = [](int tipo, int codigo) {
        PedidoDocumento p;
        p.tipo = tipo;
        p.codigo = codigo;
        p.movimentos = {codigo};
        return p;
    };
    std::vector<MedidaDocumento> m;
    const int nemp = primeiro(QStringLiteral("select min(NEMP) from TBEMPENHO where DATA between :d1 and :d2"));
    // The commitment note is asked for through the list of commitments alone. The annulment
    // further down uses a type and its own code instead, and leaves that list empty.
    PedidoDocumento nota;
    nota.empenhos = {nemp};
    m.push_back({QStringLiteral("Nota de Empenho"),
                 {QStringLiteral("select * from TBEMPENHO where NEMP = :nemp"), {{QStringLiteral("nemp"), nemp}}},
                 documento(D::Empenho, nota)});
    const int anulacao =
        primeiro(QStringLiteral("select min(CODIGO) from TBESTORNOEMP where DATA between :d1 and :d2"));
    PedidoDocumento anular;
    anular.tipo = 2;
    anular.anulacao = anulacao;
    m.push_back(
        {QStringLiteral("Nota de Anulação"),
         {QStringLiteral("select * from TBESTORNOEMP where CODIGO = :codigo"), {{QStringLiteral("codigo"), anulacao}}},
         documento(D::AnulacaoEmpenho, anular)});
    const int liquidacao =
        primeiro(QStringLiteral("select min(CODIGO) from TBLIQUIDACAO where DATA between :d1 and :d2"));
    // The settlement does not pass through prepararDocumento(): it is read and laid out here. The
    // return type is written out because the branches return different things, a null pointer and
    // a pointer to the concrete layout, and both must convert to the general report.
    m.push_back({QStringLiteral("Liquidação"),
                 {QStringLiteral("select * from TBLIQUIDACAO where CODIGO = :codigo"),
                  {{QStringLiteral("codigo"), liquidacao}}},
                 [liquidacao](db::Database& b) -> std::unique_ptr<report::Report> {
                     auto linhas = consultaLiquidacao(b, liquidacao, QStringLiteral("PB"));
                     // Without rows there is nothing to lay out; null tells main() to print
                     // nothing, as for the other documents.
                     if (linhas->rowCount() == 0)
                         return nullptr;
                     auto doc = std::make_unique<TQrEmi_Liquidacao>();
                     doc->setRows(std::move(linhas));
                     return doc;
                 }});
    // Each entry ties a document to its request type and to the cash rows that can print it. The
    // conditions keep neighbouring kinds apart: an extra-budget expense with NEMP_RP empty is an
    // ordinary one, with NEMP_RP filled it pays restos. The two cheque documents share type and
    // condition, so both print the same movement.
    const struct {
        const char* nome;
        D documento;
        int tipo;
        const char* condicao;
    } guias[] = {
        {"Guia de Receita Orçamentária", D::ReceitaOrcamentaria, 1, "RD = 1 and OE = 1"},
        {"Guia de Receita Extraorçamentária", D::ReceitaExtra, 3, "RD = 1 and OE = 2"},
        {"Guia de Despesa Orçamentária", D::DespesaOrcamentaria, 6, "RD = 2 and OE = 1 and NEMP is not null"},
        {"Guia de Despesa Extraorçamentária", D::DespesaExtra, 4, "RD = 2 and OE = 2 and NEMP_RP is null"},
        {"Guia de Restos a Pagar", D::DespesaRestos, 5, "RD = 2 and OE = 2 and NEMP_RP is not null"},
        {"Guia de Transferência", D::Transferencia, 7, "OE = 3"},
        {"Guia de Lançamento Contábil", D::LancamentoContabil, 8, "RD = 4"},
        {"Extrato de Cheque", D::ExtratoCheque, 4, "RD = 2 and OE = 2 and CHEQUE is not null and CHEQUE <> ''"},
        {"Emissão de Cheque", D::Cheque, 4, "RD = 2 and OE = 2 and CHEQUE is not null and CHEQUE <> ''"},
    };
    for (const auto& g : guias) {
        // Looked up once and used for the floor and for the request, so both concern the same
        // movement.
        const int codigo = caixa(g.condicao);
        m.push_back(
            {QString::fromUtf8(g.nome), pisoCaixa(codigo), documento(g.documento, pedidoCaixa(g.tipo, codigo))});
    }
    return m;
}

// The goal of a launcher report and of a guide: at most 3 times its floor.
QString acimaDaMeta(double piso, double total)
{
    // With a floor of 0.200 s, a total of 0.500 s gives 2.5 and no mark, while 0.700 s gives 3.5
    // and is marked. Exactly 3 still meets the goal. A floor of zero is never marked, which also
    // avoids the division.
    return piso > 0 && total / piso > 3 ? QStringLiteral("  > 3") : QString();
}

double segundos(const QElapsedTimer& t)
{
    // Counts in nanoseconds so that short runs keep their fraction; 1 500 000 ns become 0.0015 s.
    return double(t.nsecsElapsed()) / 1e9;
}

void escrever(const QString& texto)
{
    std::fputs(texto.toUtf8().constData(), stdout);
    // Pushes each line out at once, so a long run can be followed while the output goes to a pipe
    // or a file, and the lines already measured survive if a later report stops the program.
    std::fflush(stdout);
}

} // namespace

// The grid consultations that sum per row, opened as their windows open
// them, each beside the statements its opening sent read by the raw client;
// and chart 2's balances, the four balance functions at every month's end
// of the year.
void medirGradesEGraficos(db::Database& banco, const QString& arquivoBanco, int ano, const QString& so)
{
    const QString competencia = QStringLiteral("12%1").arg(ano);
    // Unlike the reports, a grid is opened first and its floor read afterwards, because the
    // statements are known only once the opening has sent them.
    for (const char* janela : {"TFrmCXGridEmpenhos", "TFrmCXGridDotacaoOrcamentaria", "TFrmCXGridRP"}) {
        // Each name in the list has to be one consultaGrade() knows, as its result is dereferenced
        // without a test.
        const ConsultaGrade& c = *consultaGrade(QString::fromLatin1(janela));
        const QString nome = QStringLiteral("Grade ") + c.legenda;
        if (!so.isEmpty() && !nome.contains(so))
            continue;
        // A new data module for every window, so no grid finds a dataset opened or prepared by the
        // one before. It stays in scope until the line is printed, since `ds` is reached through
        // it.
        TdmGrupos dm(banco);
        db::Dataset& ds = c.dataset(dm);
        bench::SentencasGravadas gravadas(banco);
        QElapsedTimer t;
        t.start();
        // Not every grid has a preparation step. Where there is one it runs inside the timer and
        // the recorder, so it weighs on both the opening time and the floor.
        if (c.preparar)
            c.preparar(ds, competencia);
        ds.open();
        // Taken before the recorder is stopped and the raw client starts, so neither is counted as
        // part of the opening.
        const double abrir = segundos(t);
        gravadas.parar();
        const double piso = bench::pisoCru(arquivoBanco, gravadas.sentencas()).ms / 1000;
        escrever(QStringLiteral("%1 %2 %3 %4 %5 %6%7\n")
                     .arg(nome, -40)
                     .arg(ds.recordCount(), 8)
                     .arg(piso, 8, 'f', 3)
                     .arg(QStringLiteral("-"), 9)
                     .arg(abrir, 8, 'f', 3)
                     .arg(piso > 0 ? abrir / piso : 0, 6, 'f', 1)
                     .arg(acimaDaMeta(piso, abrir)));
    }
    // Each series on its own, then the chart's whole build.
    const std::function<Currency(const QString&)> funcoes[] = {
        [](const QString& m) { return CalcularSaldoBancos(m, 2, {}); },
        [](const QString& m) { return CalcularEmpenhosAPagar(m, 2); },
        [](const QString& m) { return CalcularRestosPagarProcessadosAPagar(m, 2); },
        [](const QString& m) { return CalcularSaldoExtraOrcamentario(m, 2); }};
    // The functions and the series names are paired by position; the order of the array above has
    // to follow kSeriesDisponibilidade, or a time would be printed under another series' name.
    for (int i = 0; i < 4; ++i) {
        const QString nome = QStringLiteral("Gráfico 2 ") + kSeriesDisponibilidade[i].trimmed();
        if (!so.isEmpty() && !nome.contains(so))
            continue;
        QElapsedTimer t;
        t.start();
        // Calls the function for "012021" up to "122021" when the year is 2021. The balances are
        // thrown away, as only the time of the twelve calls matters. No floor is taken, so the
        // floor and ratio columns show a dash.
        for (int m = 1; m <= 12; ++m)
            funcoes[i](QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(ano));
        escrever(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                     .arg(nome, -40)
                     .arg(12, 8)
                     .arg(QStringLiteral("-"), 8)
                     .arg(QStringLiteral("-"), 9)
                     .arg(segundos(t), 8, 'f', 3)
                     .arg(QStringLiteral("-"), 6));
    }
    const QString nome = QStringLiteral("Gráfico 2 Disponibilidade Financeira");
    if (!so.isEmpty() && !nome.contains(so))
        return;
    QElapsedTimer t;
    t.start();
    const DadosDisponibilidade d = graficoDisponibilidade({competencia, QStringLiteral("1"), QString()});
    // The row count is the number of values drawn, four series per month: twelve months give 48.
    escrever(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                 .arg(nome, -40)
                 .arg(int(d.meses.size()) * 4, 8)
                 .arg(QStringLiteral("-"), 8)
                 .arg(QStringLiteral("-"), 9)
                 .arg(segundos(t), 8, 'f', 3)
                 .arg(QStringLiteral("-"), 6));
}

// The annual capital-expense statements for December, every body: Anexo
// XVIII over the capital commitments, Anexo XXI and the contracts check
// built and read back. Floors: the commitments each one starts from, and
// what the statement reads; the contracts check's, its run's statements.
std::vector<Medida> relatoriosBens(db::Database& banco, int ano)
{
    const QString competencia = QStringLiteral("12%1").arg(ano);
    // The work rows are stored under an operator, and this one constant goes both to the functions
    // that write them and to the reads that fetch them back. With different values the reports
    // would not find their own rows.
    const QString operador = QStringLiteral("00000000000");
    const EscopoPacote todos{EscopoImpressao::Incorporacoes, 0, {}};
    QStringList unidades;
    db::Query q(banco);
    q.setSql(QStringLiteral("select distinct UND_GESTORA from TBORGAO where UND_GESTORA is not null"));
    q.open();
    for (; !q.eof(); q.next())
        unidades << q.field(0).asString().trimmed();
    // The first digit of NDESP selects the capital expenses: a code such as 449051 is taken,
    // 339036 is not. Anexo XVIII uses this statement as its query and as its floor, so what its
    // total adds is the road through db::Query, the layout and the file.
    const ConsultaRelatorio capital{
        QStringLiteral("select * from TBEMPENHO where MMAA <= :c and substring(NDESP from 1 "
                       "for 1) = '4' order by NDESP, NUMEROOBRA, NUMEROBENS, NEMP"),
        {{"c", competencia}}};
    const ConsultaRelatorio bens{QStringLiteral("select * from TBEMPENHO where (OBRA = 'S' or BENS = 'S') and MMAA <= "
                                                ":c order by NEMP, MMAA"),
                                 {{"c", competencia}}};
    // Reads back one report's rows from the work table. The key and the operator are bound, but
    // the order columns cannot be bound and are joined as text, so the caller has to pass a fixed
    // list of columns.
    const auto rel01 = [operador](db::Database& b, const char* rel, const char* ordem) {
        return report::queryRows(b,
                                 QStringLiteral("select * from TBREL01 where REL = :r and OPERADOR = :o order by ") +
                                     QLatin1String(ordem),
                                 {{"r", QString::fromLatin1(rel)}, {"o", operador}});
    };
    // clang-format off
    return {
        {"Anexo XVIII Despesa de Capital", [=] { return capital; },
         [=](db::Database& b) { return report::queryRows(b, capital.sql, capital.params); },
         [=] { return std::make_unique<TQr_Emi_Balanco_Despesas_Capital>(
                   cadastrosDespesasCapital(BancoAno(), competencia)); }},
        {"Anexo XXI Bens Incorporados", [=] { return bens; },
         [=](db::Database& b) {
             // The rows must be generated before they are read, and both steps belong to the query
             // function, so both are timed. The read finds them only while kRelAnexoXXI and the
             // literal "420" below stand for the same key.
             GerarAnexoXXI_BensIncorporadosBaixados(b, kRelAnexoXXI, competencia, operador, todos);
             return rel01(b, "420", "TIPO, REFERENCIA1, DESC0, REFERENCIA2");
         },
         [=] { return std::make_unique<TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21>(
                   cadastrosAnexoXXI(BancoAno(), todos)); },
         // The floor reads what the statement sums: liquidations, restos, balances, write-offs.
         [=] {
             // Turns the statement and value pairs of leiturasAnexoXXI() into the type the floor
             // expects. main() adds their time to that of the commitments but leaves their rows
             // out of the printed count.
             std::vector<ConsultaRelatorio> l;
             for (const auto& [sql, params] : leiturasAnexoXXI(competencia, todos))
                 l.push_back({sql, params});
             return l;
         }},
        // The floor: the readings of the commitments and their sums, the
        // rows written to the work table and read back.
        {"Conferência de Contratos a Liquidar", {},
         [=](db::Database& b) {
             // Writes the work rows and then reads them back for the same operator. `sql` is
             // empty, so this pair runs three times in all: recorded for the floor, for the total
             // and for the first page.
             GerarConferenciaContratosALiquidar(b, competencia, operador, unidades);
             return consultaContratosALiquidar(b, operador);
         },
         [] { return std::make_unique<TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid>(); }},
    };
    // clang-format on
}

// Connects the year's database, builds all the measurements, then prints the table in stages: the
// launcher's reports, the guides and single documents, the INSS workbook, and last the grids and
// the chart. Everything runs in one process, one after another. The session's context is set only
// before the guides, because their statements depend on it.
int main(int argc, char** argv)
{
    // Laying out text and writing PDF files needs Qt's font support, which exists only once a
    // QGuiApplication has been created, even though no window is shown.
    QGuiApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.addHelpOption();
    opcoes.addOptions(
        {{QStringLiteral("banco"), QStringLiteral("Banco do ano gerado."), QStringLiteral("arquivo")},
         {QStringLiteral("ano"), QStringLiteral("Exercício."), QStringLiteral("aaaa"), QStringLiteral("2021")},
         {QStringLiteral("so"), QStringLiteral("Só os relatórios cujo nome contém o texto."),
          QStringLiteral("texto")}});
    opcoes.process(app);
    // Checked before anything is opened; a call without a database ends with status 2.
    if (!opcoes.isSet(QStringLiteral("banco"))) {
        escrever(QStringLiteral("Informe --banco.\n"));
        return 2;
    }
    // The same object that some layouts fetch for themselves through BancoAno(), so connecting it
    // here serves them too. The raw client does not use it and is given the path of the file
    // instead.
    db::Database& banco = BancoAno();
    const QString arquivoBanco = opcoes.value(QStringLiteral("banco"));
    banco.connect(arquivoBanco);
    const int ano = opcoes.value(QStringLiteral("ano")).toInt();
    // Receives every file the bench writes and is removed with its contents when main() ends, so
    // no output is left behind.
    QTemporaryDir pasta;
    auto relFinanceiro = TdmRelFinanceiro::criar(); // the balance functions read through it
    // Counts budget payments only (RD 2, OE 1). This can be another account than the one
    // contaMaisMovimentada() finds, which counts every movement.
    const int contaMaisPaga = int(banco
                                      .value(QStringLiteral("select first 1 CODCONTA from TBCAIXA where RD = 2 and "
                                                            "OE = 1 group by CODCONTA order by count(*) desc"))
                                      .asInteger());
    std::vector<Medida> medidas = relatorios(ano, contaMaisPaga);
    // The loop keeps the returned vector alive until it ends, so its entries can be moved into the
    // table instead of copied along with all their captured selections.
    for (Medida& m : relatoriosConsolidacao(banco, ano))
        medidas.push_back(std::move(m));
    for (Medida& m : relatoriosTesouraria(ano, contaMaisMovimentada(banco), extraMaisMovimentada(banco)))
        medidas.push_back(std::move(m));
    for (Medida& m : relatoriosRestos(banco, ano))
        medidas.push_back(std::move(m));
    for (Medida& m : relatoriosReceita(banco, ano, contaMaisMovimentada(banco), extraMaisMovimentada(banco)))
        medidas.push_back(std::move(m));
    for (Medida& m : relatoriosBens(banco, ano))
        medidas.push_back(std::move(m));
    // The widths must match those of the lines printed further down; a negative width aligns to
    // the left. Lines without a certain figure put a dash in its column.
    escrever(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                 .arg(QStringLiteral("relatório"), -40)
                 .arg(QStringLiteral("linhas"), 8)
                 .arg(QStringLiteral("piso s"), 8)
                 .arg(QStringLiteral("1ª pág s"), 9)
                 .arg(QStringLiteral("PDF s"), 8)
                 .arg(QStringLiteral("razão"), 6)
                 .arg(QStringLiteral("págs"), 6)
                 .arg(QStringLiteral("pico MiB"), 9));
    for (const Medida& m : medidas) {
        // The match is on part of the name and minds upper and lower case. A report that is
        // skipped costs no floor, though the selections of all the reports have already been
        // looked up.
        if (opcoes.isSet(QStringLiteral("so")) && !m.nome.contains(opcoes.value(QStringLiteral("so"))))
            continue;
        QElapsedTimer t;
        // The floor: the main query, then the other readings it sums, read
        // by the raw client with the same bound values.
        bench::PisoCru principal;
        if (m.sql) {
            const ConsultaRelatorio c = m.sql();
            principal = bench::pisoCru(arquivoBanco, {bench::selectCru(c.sql, c.params)});
        } else {
            principal = pisoDaRodada(m, banco, arquivoBanco);
        }
        // Kept apart from the main query so that their rows do not enter the count: only their
        // milliseconds are added. With 180 ms for the main query and 60 ms for the others, the
        // floor is 0.240 s.
        std::vector<bench::SelectCru> outras;
        if (m.outrasLeituras)
            for (const ConsultaRelatorio& outra : m.outrasLeituras())
                outras.push_back(bench::selectCru(outra.sql, outra.params));
        const int linhas = int(principal.linhas);
        const double piso = (principal.ms + (outras.empty() ? 0 : bench::pisoCru(arquivoBanco, outras).ms)) / 1000;

        // Total to PDF through the road: query function, layout, file.
        SaidaRelatorio saida(Destino::Pdf, pasta.path(), QStringLiteral("12%1").arg(ano));
        int paginas = 0;
        // Takes the place of the normal delivery to write the file and catch the number of pages,
        // which the first page needs below. A plain assignment is enough, since each entry emits
        // one report; the batch further down has to add.
        saida.enviar = [&paginas](report::Report& r, Destino d, const QString& arquivo) {
            paginas = gravarArquivoRelatorio(r, d, arquivo);
        };
        // Reset after the floor has been read, so the peak reached while the raw client was
        // fetching is not charged to the report. What the process still holds at this moment
        // remains in the figure.
        bench::zerarPico();
        const long antes = bench::picoKiB();
        t.restart();
        // The query function is an argument of the call, so it has finished before emitir() can
        // ask for a layout, and its time falls inside the timer.
        saida.emitir(m.nome, {}, m.consulta(banco), m.criar);
        const double total = segundos(t);
        const long pico = std::max(antes, bench::picoKiB());

        // First page: the query function and the layout of the first page's rows.
        t.restart();
        // Runs the whole query again instead of reusing the rows above, because someone waiting
        // for the first page waits for the query as well.
        auto todas = m.consulta(banco);
        // An average, rounded up: 1000 rows on 30 pages give (1000 + 29) / 30 = 34, and 900 rows
        // give exactly 30. When no page was written all the rows are taken.
        const int porPagina = paginas > 0 ? (linhas + paginas - 1) / paginas : linhas;
        std::unique_ptr<report::FramedReport> layout = m.criar();
        // The cut is kept at 1 or more; for a report without rows it becomes 1, and the source
        // still shows none.
        layout->setRows(std::make_shared<PrimeirasLinhas>(todas, std::max(1, porPagina)));
        layout->prepare();
        const double primeira = segundos(t);

        escrever(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8%9\n")
                     .arg(m.nome, -40)
                     .arg(linhas, 8)
                     .arg(piso, 8, 'f', 3)
                     .arg(primeira, 9, 'f', 3)
                     .arg(total, 8, 'f', 3)
                     .arg(piso > 0 ? total / piso : 0, 6, 'f', 1)
                     .arg(paginas, 6)
                     .arg(double(pico) / 1024, 9, 'f', 0)
                     .arg(acimaDaMeta(piso, total)));
    }

    // The batch rows and the single documents: the floor is their select
    // read through the raw client; the whole run goes from the launcher's
    // branch (or the selection) to the PDF file, as the launcher's window
    // sends it. The launcher sets the competência for printing; the edition
    // stays the session's.
    RespostasLote respostas;
    // Must be in place before any branch of the launcher runs, as the branches ask their questions
    // through it. The object is local to main() and so outlives all of them.
    setInteraction(&respostas);
    // Registers the branches of the guides tab; executar() is later called with the names of their
    // buttons.
    registrarEmissaoGuias();
    // The year and the competência are set before emissaoGuias() is called, because the statements
    // it builds take them from the context. Done later, the floors would be read for another
    // period than the runs.
    ctx().AnoExercicio = QString::number(ano);
    LancadorRelatorios lancador;
    lancador.escolherCompetencia(QStringLiteral("12%1").arg(ano));
    const FiltroExecucao filtroGuias = filtroGuiasDezembro(banco, ano);
    std::vector<MedidaDocumento> lotes = emissaoGuias(filtroGuias);
    for (MedidaDocumento& m : documentos(banco, ano))
        lotes.push_back(std::move(m));
    // The batch as a whole: every row of the guides tab, beside the sum of their floors.
    double pisoLote = 0, totalLote = 0;
    int linhasLote = 0, rodadasLote = 0, paginasLote = 0;
    long picoLote = 0;
    for (const MedidaDocumento& m : lotes) {
        if (opcoes.isSet(QStringLiteral("so")) && !m.nome.contains(opcoes.value(QStringLiteral("so"))))
            continue;
        // The statements go to the raw client in the order the run sends them, the preliminary
        // ones first, and a single time covers them all.
        std::vector<bench::SelectCru> selects;
        for (const ConsultaRelatorio& c : m.pisoAntes)
            selects.push_back(bench::selectCru(c.sql, c.params));
        selects.push_back(bench::selectCru(m.piso.sql, m.piso.params));
        const bench::PisoCru cru = bench::pisoCru(arquivoBanco, selects);
        const double piso = cru.ms / 1000;
        const int linhas = int(cru.linhas);
        SaidaRelatorio saida(Destino::Pdf, pasta.path(), QStringLiteral("12%1").arg(ano));
        int paginas = 0;
        saida.enviar = [&paginas](report::Report& r, Destino d, const QString& arquivo) {
            // Adds up, because one row of the batch may send more than one report through the
            // road.
            paginas += gravarArquivoRelatorio(r, d, arquivo);
        };
        // Row 08 hands the month's notes to the print dialog, which lays them out.
        DialogosRelatorio dialogos;
        // Answers at once with the month's interval, the one emissaoGuias() used for the floor of
        // row 08.
        dialogos.escolherIntervaloEmpenho = [&filtroGuias] {
            return std::optional<IntervaloEmpenho>(IntervaloEmpenho{true, filtroGuias.inicio, filtroGuias.fim});
        };
        // Stands in for the print dialog: the document is prepared and sent through the same
        // output, so its pages and time count for the row. A request that yields no report is
        // passed over. The references it holds are valid because the branch runs within this turn
        // of the loop.
        dialogos.imprimirDocumento = [&](const PedidoDocumento& p) {
            if (auto r = prepararDocumento(banco, p, DocumentoImpressao::Empenho).relatorio)
                saida.emitirRelatorio(*r, m.nome);
        };
        bench::zerarPico();
        const long antes = bench::picoKiB();
        QElapsedTimer t;
        t.start();
        // The guides go through the launcher, including its own choices and questions; the single
        // documents are prepared directly. If a document has no record, only the attempt is timed.
        if (!m.botao.isEmpty()) {
            ExecucaoRelatorio x{banco, filtroGuias, saida, dialogos};
            lancador.executar(m.botao, x);
        } else if (std::unique_ptr<report::Report> r = m.preparar(banco)) {
            saida.emitirRelatorio(*r, m.nome);
        }
        const double total = segundos(t);
        const long pico = std::max(antes, bench::picoKiB());
        escrever(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8%9\n")
                     .arg(m.nome, -40)
                     .arg(linhas, 8)
                     .arg(piso, 8, 'f', 3)
                     .arg(QStringLiteral("-"), 9)
                     .arg(total, 8, 'f', 3)
                     .arg(piso > 0 ? total / piso : 0, 6, 'f', 1)
                     .arg(paginas, 6)
                     .arg(double(pico) / 1024, 9, 'f', 0)
                     .arg(acimaDaMeta(piso, total)));
        if (m.nome.startsWith(QLatin1String("Guias "))) {
            pisoLote += piso;
            totalLote += total;
            linhasLote += linhas;
            paginasLote += paginas;
            // The runs follow one another, so the batch's peak is the highest of them, while
            // times, rows and pages are summed.
            picoLote = std::max(picoLote, pico);
            ++rodadasLote;
        }
    }
    // Printed only when every row of the tab has run; with --so "Guias 03" a single row runs and a
    // total would mislead. The ratio is that of the sums, so long rows weigh more: floors of 1 s
    // and 3 s with totals of 4 s and 6 s give 10 / 4 = 2.5, not the mean of 4 and 2.
    if (rodadasLote == kLinhasEmissaoGuias)
        escrever(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8%9\n")
                     .arg(QStringLiteral("Guias 01-%1 (lote de dezembro)").arg(kLinhasEmissaoGuias), -40)
                     .arg(linhasLote, 8)
                     .arg(pisoLote, 8, 'f', 3)
                     .arg(QStringLiteral("-"), 9)
                     .arg(totalLote, 8, 'f', 3)
                     .arg(pisoLote > 0 ? totalLote / pisoLote : 0, 6, 'f', 1)
                     .arg(paginasLote, 6)
                     .arg(double(picoLote) / 1024, 9, 'f', 0)
                     .arg(acimaDaMeta(pisoLote, totalLote)));
    lancador.fechar();
    // The INSS workbook of the year: the rows by órgão written to a file.
    if (!opcoes.isSet(QStringLiteral("so")) ||
        QStringLiteral("Planilha do INSS").contains(opcoes.value(QStringLiteral("so")))) {
        SelecaoRetencaoINSS s;
        s.filtro.inicio = QDate(ano, 1, 1);
        s.filtro.fim = QDate(ano, 12, 31);
        s.filtro.escopo = EscopoImpressao::Incorporacoes;
        // Takes the busiest account among the revenue rows marked as retention, whatever the
        // nature of the expense; relatoriosReceita() chooses its INSS account by nature instead,
        // so the two may differ.
        s.conta = int(banco
                          .value(QStringLiteral("select first 1 CHAVE from TBCAIXA where RD = 1 and OE = 2 and "
                                                "RETENCAO = 'S' group by CHAVE order by count(*) desc"))
                          .asInteger());
        QElapsedTimer t;
        t.start();
        auto linhas = consultaRetencaoINSSOrgao(banco, s);
        // Here the floor is the time of the query function itself, not of the raw client. The
        // total adds the writing of the workbook to it, so the ratio shows what the file costs on
        // top of the query and cannot be compared with the goal of the reports.
        const double piso = segundos(t);
        t.restart();
        gravarPlanilhaRetencaoINSS(pasta.filePath(QStringLiteral("inss.xlsx")), {}, *linhas);
        const double total = piso + segundos(t);
        escrever(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                     .arg(QStringLiteral("Planilha do INSS por Órgão"), -40)
                     .arg(linhas->rowCount(), 8)
                     .arg(piso, 8, 'f', 3)
                     .arg(QStringLiteral("-"), 9)
                     .arg(total, 8, 'f', 3)
                     .arg(piso > 0 ? total / piso : 0, 6, 'f', 1));
    }
    // An option that was not given has an empty value, which the function takes as no filter.
    medirGradesEGraficos(banco, arquivoBanco, ano, opcoes.value(QStringLiteral("so")));
    banco.disconnect();
    // Ratios above the goal are marked in the table but do not change the status, as the bench
    // measures and does not judge.
    return 0;
}
