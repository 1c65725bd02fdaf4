/*
 * Produces the ticked reports of the monthly package one after another, through the caller's print
 * service or as PDF files. ImprimirAnexos builds an Execucao, whose executar walks ordemPacote and
 * runs the step that passos holds for each ticked box. A step asks the user for what it needs,
 * generates or queries its rows and hands a layout to saida, which picks the destination. Steps
 * share the last second line in subtitulo_ and the chosen codes in ctx(), so their order affects
 * what prints. The first exception ends the run, keeping the boxes already finished.
 */
#include "accounting/pacote/PacoteMensal.h"

#include "accounting/balancete/AtualizacaoBalancete.h"
#include "accounting/balancete/TQr_Emi_Exe_Financeiro_Patrimonial_stn.h"
#include "accounting/balancete/TQr_Emi_Financeiro_Patrimonial_PCASP.h"
#include "accounting/layouts/anexos/EmissaoAnexos.h"
#include "accounting/layouts/execucao/FuncaoSubfuncaoPrograma.h"
#include "accounting/layouts/execucao/TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento.h"
#include "accounting/layouts/execucao/TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma.h"
#include "accounting/layouts/execucao/TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeBens.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeObras.h"
#include "accounting/layouts/execucao/TQr_Emi_Exe_Convenios.h"
#include "accounting/layouts/execucao/TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid.h"
#include "accounting/layouts/execucao/TQr_Emi_RelacaoDosEmpenhosOrdemAlfa.h"
#include "accounting/layouts/fundeb/DemonstrativosCaixa.h"
#include "accounting/layouts/fundeb/DespesaEducacaoSaude.h"
#include "accounting/layouts/fundeb/ReceitasDespesasFUNDEB.h"
#include "accounting/layouts/fundeb/TQr_Emi_ConfereAnexoIeAnexo2.h"
#include "accounting/layouts/fundeb/TQr_Emi_DemonstrativoDaSAUDEAnexoXI.h"
#include "accounting/layouts/fundeb/TQr_Emi_DemonstrativoDoFUNDEBAnexoIV.h"
#include "accounting/layouts/fundeb/TQr_Receitas_Despesas_FUNDEB.h"
#include "accounting/pacote/TQr_Aplicacao_Recurso_TipoMeta_COVID19.h"
#include "accounting/pacote/TQr_Emi_RelacaoEmpenhosAPagarPacote.h"
#include "accounting/pacote/TQr_Receitas_Por_Fonte_COVID19.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"
#include "execution/TQrEmi_Decreto.h"
#include "execution/TQrEmi_Oficio.h"
#include "execution/TQr_Emi_Rel_Remanejamento.h"
#include "report/PageFrame.h"
#include "report/Render.h"
#include "shell/ListaCodigos.h"
#include "treasury/conciliacao/ImpressaoConciliacao.h"
#include "treasury/conciliacao/TQr_Emi_ConciliacaoSaldosBancarios.h"

#include <map>
#include <stdexcept>

namespace tavrin {

using namespace report;

namespace {

// The reconciliation items of the competência in the scope's accounts (one
// account when asked), each with its account's name and book balance.
const QString kSqlConciliacao = QStringLiteral(R"(
select c.*, p.DESCRICAO DESCRICAO_CONTA from TBCONCILIACAO c join TBPCONTAS p on p.CODIGO = c.PCONTAS
 where c.MMAA = :mmaa %1
 order by c.PCONTAS, c.DTDOCUMENTO, c.TIPO)");

QString subtituloCC(const Competencia& c)
{
    return report::linhaCompetencia(c.mmaaaa());
}

// True for an empty string as well, since the loop finds nothing to refuse. The reconciliation
// relies on this: an empty answer means no account filter.
bool soDigitos(const QString& s)
{
    for (const QChar ch : s)
        if (!ch.isDigit())
            return false;
    return true;
}

// The working competência as the engine's rebuild reads it, put back on
// every path.
class CompetenciaDaReconstrucao {
public:
    // The old value is saved in the initializer list, before the body overwrites it.
    explicit CompetenciaDaReconstrucao(const Competencia& c) : antes_(ctx().CompetenciaAtual)
    {
        ctx().CompetenciaAtual = c.mmaaaa();
    }
    ~CompetenciaDaReconstrucao() { ctx().CompetenciaAtual = antes_; }
    // Not copyable, because a second object would also write the old value back, at another
    // moment.
    CompetenciaDaReconstrucao(const CompetenciaDaReconstrucao&) = delete;
    CompetenciaDaReconstrucao& operator=(const CompetenciaDaReconstrucao&) = delete;

private:
    QString antes_;
};

// Lives for a single run. It holds references to the caller's choices and services, so it must not
// outlive them.
class Execucao {
public:
    Execucao(db::Database& banco, const EscolhaPacote& e, const ServicosPacote& s) : banco_(banco), e_(e), s_(s) {}

    ResultadoPacote executar();

private:
    using Passo = void (Execucao::*)();
    static const std::map<int, Passo>& passos();

    // Output of one layout by the destination.
    void saida(const Preparer& documento, const QString& titulo);
    void saida(Report& r, const QString& titulo) { saida(preparerOf(r), titulo); }
    void semMovimento(const QString& titulo);
    // The layout's title and second line, then its output.
    void imprimir(FramedReport& r, const QString& titulo, const QString& subtitulo);
    // The layout over `linhas`, or the no-movement page when there are none.
    void imprimirOuVazio(FramedReport& r, const std::shared_ptr<MemoryRowSource>& linhas, const QString& titulo,
                         const QString& subtitulo);
    // Lets the annex emitters, which take a callback, deliver through the same saida as the other
    // layouts, so the destination and PDF naming apply to them too. The lambda captures this and
    // is good only while the run lasts.
    SaidaAnexo saidaAnexo()
    {
        return [this](const Preparer& d, const QString& t) { saida(d, t); };
    }
    // The revenue version is read from ctx() at the moment of the call, not when the run starts.
    PedidoAnexo pedidoAnexo(const QString& titulo, const QString& subtitulo) const
    {
        return {e_.competencia, e_.escopo, titulo, subtitulo, ctx().VersaoReceita};
    }
    PedidoDemonstrativo pedidoDemonstrativo() const
    {
        return {e_.competencia, e_.operador, ctx().TipoContasRelatorio, ctx().VersaoReceita, ctx().VersaoFonte};
    }
    // An institute or a consortium prints this report under the Anexo VII title; the data and the
    // layout stay the same.
    QString tituloAnexoIII() const
    {
        return e_.entidade == EntidadePacote::Instituto || e_.entidade == EntidadePacote::Consorcio ? kTituloAnexoVII
                                                                                                    : kTituloAnexoIII;
    }
    QString c() const { return e_.competencia.mmaaaa(); }

    void anexoI();
    void anexoII();
    void anexoIII();
    void transferencias();
    void anexoIIIFiltro();
    void anexoIV();
    void anexoIVA();
    void anexoIA();
    void obras();
    void bens();
    void convenios();
    void anexoXI();
    void contratos();
    void empenhos();
    void empenhosAPagar();
    void termoTesouraria();
    void conciliacao();
    void decretos();
    void oficio();
    void financeiroPatrimonial();
    void receitasDespesasFundeb();
    void receitasCovid();
    void receitaPrevista();
    void decretosMes();
    void funcaoPA() { funcaoSubfuncao(kRelFuncao[0], kTituloFuncaoSubfuncaoProgramaPA); }
    void funcaoOV() { funcaoSubfuncao(kRelFuncao[1], kTituloFuncaoSubfuncaoProgramaOV); }
    // Order 29 prints under the title of order 25.
    void funcaoFS() { funcaoSubfuncao(kRelFuncao[2], kTituloFuncaoSubfuncaoProgramaPA); }
    void funcaoSubfuncao(const QString& rel, const QString& titulo);
    void resumoExtra();
    void saude();
    void empenhosAlfa();
    void despesaLiquidada();
    void conferenciaEmpenhos();
    void covidMeta2() { aplicacaoCovid(QStringLiteral("2"), kTituloAplicacaoTipoMeta2); }
    void covidMeta3() { aplicacaoCovid(QStringLiteral("3"), kTituloAplicacaoTipoMeta3); }
    void aplicacaoCovid(const QString& tipoMeta, const QString& titulo);
    void execucaoOrcamentaria(VarianteAnexoIII variante, const QString& titulo, std::optional<FiltroExtrato> campo);
    void despesaEducacaoSaude(const QString& rel, GrupoRecurso grupo, const QString& titulo);

    // Each code separates one grouping from the others: funcaoSubfuncao passes it both to the
    // generation and to the query that follows.
    static inline const QString kRelFuncao[3] = {QStringLiteral("132"), QStringLiteral("133"), QStringLiteral("134")};

    db::Database& banco_;
    const EscolhaPacote& e_;
    const ServicosPacote& s_;
    // Filled as the run goes, so after an error it still lists the boxes finished and the PDFs
    // written before it.
    ResultadoPacote r_;
    // A report without a second line of its own keeps the last one set.
    QString subtitulo_;
};

const std::map<int, Execucao::Passo>& Execucao::passos()
{
    // Keys are the order numbers that ordemPacote assigns by position. Inserting a box in the
    // middle of that list shifts the later numbers, so this table must be renumbered with it. An
    // order missing here makes at() throw, which executar reports as an error of that box.
    static const std::map<int, Passo> p{
        {1, &Execucao::anexoI},
        {2, &Execucao::anexoII},
        {3, &Execucao::anexoIII},
        {4, &Execucao::transferencias},
        {5, &Execucao::anexoIIIFiltro},
        {6, &Execucao::anexoIV},
        {7, &Execucao::anexoIVA},
        {8, &Execucao::anexoIA},
        {9, &Execucao::obras},
        {10, &Execucao::bens},
        {11, &Execucao::convenios},
        {12, &Execucao::anexoXI},
        {13, &Execucao::contratos},
        {14, &Execucao::empenhos},
        {15, &Execucao::empenhosAPagar},
        {16, &Execucao::termoTesouraria},
        {17, &Execucao::conciliacao},
        {18, &Execucao::decretos},
        {19, &Execucao::oficio},
        {20, &Execucao::financeiroPatrimonial},
        {21, &Execucao::receitasDespesasFundeb},
        {22, &Execucao::receitasCovid},
        {23, &Execucao::receitaPrevista},
        {24, &Execucao::decretosMes},
        {25, &Execucao::funcaoPA},
        {26, &Execucao::funcaoOV},
        {27, &Execucao::resumoExtra},
        {28, &Execucao::saude},
        {29, &Execucao::funcaoFS},
        {30, &Execucao::empenhosAlfa},
        {31, &Execucao::despesaLiquidada},
        {32, &Execucao::conferenciaEmpenhos},
        {33, &Execucao::covidMeta2},
        {34, &Execucao::covidMeta3},
    };
    return p;
}

ResultadoPacote Execucao::executar()
{
    // Set before the first layout is made, and left as it is when the run ends.
    ctx().ImprimirDataHora = e_.imprimirDataHora;
    // Records the box first and then tells the caller, if it asked to be told. It is called after
    // a step returns, including a step that chose to print nothing.
    auto concluir = [this](const QString& caixa) {
        r_.concluidas << caixa;
        if (s_.concluida)
            s_.concluida(caixa);
    };
    // The package order rules here, not the order in which the boxes were ticked.
    for (const LinhaPacote& linha : ordemPacote()) {
        if (!e_.caixas.contains(linha.caixa))
            continue;
        try {
            (this->*passos().at(linha.ordem))();
        } catch (const std::exception& ex) {
            // This box and the ones after it stay ticked.
            r_.erro = QString::fromUtf8(ex.what());
            return r_;
        }
        concluir(linha.caixa);
    }
    // This box has no step of its own. It is finished last, and only when no earlier report
    // failed, since an error returns before this point.
    if (e_.caixas.contains(kCaixaSemRelatorio))
        concluir(kCaixaSemRelatorio);
    return r_;
}

// The common exit for the layouts. Destination "2" writes a PDF; "0" and "1" go to the print
// service when there is one. Other values produce nothing, and the step still ends normally.
void Execucao::saida(const Preparer& documento, const QString& titulo)
{
    if (e_.destino == QLatin1String("2")) {
        // The name is built from the folder, the title and the competência, which is why the title
        // comes separately from the document.
        const QString arquivo = pdfFileName(e_.pasta, titulo, c());
        QString erro;
        // Written under a temporary name and renamed: a failure leaves no half file.
        if (!writePdf(documento(), arquivo, &erro))
            throw std::runtime_error(erro.toStdString());
        r_.pdfs << arquivo;
        return;
    }
    if ((e_.destino == QLatin1String("0") || e_.destino == QLatin1String("1")) && s_.imprimir)
        s_.imprimir(documento, titulo);
}

// Clearing subtitulo_ affects the next report that has no second line of its own. If the works
// report has rows, the goods report after it inherits its line; if it has none, the goods report
// prints with an empty one.
void Execucao::semMovimento(const QString& titulo)
{
    subtitulo_.clear();
    TQr_Emi_SemMovimentacao aviso(titulo);
    saida(aviso, titulo);
}

void Execucao::imprimir(FramedReport& r, const QString& titulo, const QString& subtitulo)
{
    // Remembered before printing, so that a later report passing subtitulo_ repeats this line.
    subtitulo_ = subtitulo;
    r.frame.dados.tituloRelatorio = titulo;
    r.frame.dados.subtituloRelatorio = subtitulo;
    saida(r, titulo);
}

void Execucao::imprimirOuVazio(FramedReport& r, const std::shared_ptr<MemoryRowSource>& linhas, const QString& titulo,
                               const QString& subtitulo)
{
    // A null source counts as empty. The layout already built is then dropped and the notice goes
    // out under the same title.
    if (!linhas || linhas->rowCount() == 0)
        return semMovimento(titulo);
    r.setRows(linhas);
    imprimir(r, titulo, subtitulo);
}

void Execucao::anexoI()
{
    // Assigned before the request is built, because the request takes it as an argument and later
    // steps may reuse it.
    subtitulo_ = subtituloCompetencia(e_.competencia);
    emitirAnexos(banco_, ComposicaoAnexos::AnexoI, pedidoAnexo(kTituloPacoteAnexoI, subtitulo_), saidaAnexo());
}

void Execucao::anexoII()
{
    subtitulo_ = subtituloCompetencia(e_.competencia);
    emitirAnexos(banco_, ComposicaoAnexos::AnexoII, pedidoAnexo(kTituloPacoteAnexoII, subtitulo_), saidaAnexo());
}

void Execucao::anexoIA()
{
    subtitulo_ = subtituloCompetencia(e_.competencia);
    emitirAnexos(banco_, ComposicaoAnexos::AnexoIA, pedidoAnexo(kTituloPacoteAnexoIA, subtitulo_), saidaAnexo());
}

void Execucao::execucaoOrcamentaria(VarianteAnexoIII variante, const QString& titulo,
                                    std::optional<FiltroExtrato> campo)
{
    // The flag makes the layout follow the variant given to the query below; both must agree, so
    // they come from the same parameter.
    TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral rel(variante == VarianteAnexoIII::Liquidada);
    rel.setDados(consultaAnexoIII(banco_, {c(), e_.escopo, variante, std::move(campo)}));
    imprimir(rel, titulo, subtituloCompetencia(e_.competencia));
}

void Execucao::anexoIII()
{
    execucaoOrcamentaria(VarianteAnexoIII::Geral, tituloAnexoIII(), std::nullopt);
}

void Execucao::anexoIIIFiltro()
{
    // Without a confirmed field nothing prints; the box is cleared all the same.
    const std::optional<FiltroExtrato> campo = s_.escolherCampo ? s_.escolherCampo() : std::nullopt;
    // Returning normally, rather than throwing, is what lets executar count the box as finished
    // and go on.
    if (!campo)
        return;
    execucaoOrcamentaria(VarianteAnexoIII::Geral, tituloAnexoIII(), campo);
}

void Execucao::despesaLiquidada()
{
    execucaoOrcamentaria(VarianteAnexoIII::Liquidada, kTituloDespesaLiquidada, std::nullopt);
}

void Execucao::transferencias()
{
    // The titles go to the constructor and again through imprimirOuVazio, which also records the
    // second line for the steps that follow.
    TQr_Emi_Rel_Remanejamento rel(kTituloPacoteTransferencias, subtituloCC(e_.competencia));
    imprimirOuVazio(rel, consultaRelRemanejamento(banco_, c(), true), kTituloPacoteTransferencias,
                    subtituloCC(e_.competencia));
}

void Execucao::despesaEducacaoSaude(const QString& rel, GrupoRecurso grupo, const QString& titulo)
{
    // Generation comes before the query, and both receive the same rel and the same operator.
    // Changing one of the two arguments alone would make the query ask for another set of rows.
    GerarDespesaEducacaoSaude(banco_, pedidoDemonstrativo(), rel, grupo);
    auto linhas = consultaAnexoDespesaEducacaoSaude(banco_, rel, e_.operador, ctx().VersaoFonte);
    // Education and health differ in the layout alone; generation, query and the empty check are
    // shared. The layout is a local of its branch, so it must be output before the branch ends.
    if (grupo == GrupoRecurso::Educacao) {
        TQr_Emi_DemonstrativoDoFUNDEBAnexoIV layout;
        imprimirOuVazio(layout, linhas, titulo, subtitulo_);
    } else {
        TQr_Emi_DemonstrativoDaSAUDEAnexoXI layout;
        imprimirOuVazio(layout, linhas, titulo, subtitulo_);
    }
}

void Execucao::anexoIV()
{
    despesaEducacaoSaude(kRelDespesaEducacao, GrupoRecurso::Educacao, kTituloAnexoIV);
}

void Execucao::anexoXI()
{
    despesaEducacaoSaude(kRelDespesaSaude, GrupoRecurso::Saude, kTituloAnexoXI);
}

void Execucao::anexoIVA()
{
    // Shares layout and query with saude(); the report code kRelDemonstrativoFundeb is what keeps
    // the two sets of rows apart.
    GerarDemonstrativoFUNDEB(banco_, pedidoDemonstrativo(), kRelDemonstrativoFundeb);
    TQr_Emi_ConfereAnexoIeAnexo2 rel;
    imprimirOuVazio(rel, consultaConfereAnexoIeAnexo2(banco_, kRelDemonstrativoFundeb, e_.operador), kTituloAnexoIVA,
                    subtitulo_);
}

void Execucao::saude()
{
    GerarDemonstrativoSaude(banco_, pedidoDemonstrativo(), kRelDemonstrativoSaude);
    TQr_Emi_ConfereAnexoIeAnexo2 rel;
    imprimirOuVazio(rel, consultaConfereAnexoIeAnexo2(banco_, kRelDemonstrativoSaude, e_.operador),
                    kTituloDemonstrativoSaude, subtitulo_);
}

void Execucao::obras()
{
    // The work group's scope is its block of commitment numbers.
    TQr_Emi_DemonstrativoDeObras rel;
    imprimirOuVazio(rel,
                    consultaDemonstrativoDeObras(banco_, c(), std::nullopt, e_.escopo.escopo, e_.escopo.grupoTrabalho),
                    kTituloDemonstrativoObras, subtituloCompetencia(e_.competencia));
}

void Execucao::bens()
{
    TQr_Emi_DemonstrativoDeBens rel;
    // The second line is whatever the last report left, since this step sets none.
    imprimirOuVazio(rel, consultaDemonstrativoDeBens(banco_, c(), e_.escopo), kTituloDemonstrativoBens, subtitulo_);
}

void Execucao::convenios()
{
    TQr_Emi_Exe_Convenios rel;
    imprimirOuVazio(rel, consultaConvenios(banco_, c(), e_.escopo), kTituloConvenios, subtitulo_);
}

void Execucao::contratos()
{
    const std::optional<QString> escolha = s_.escolherUnidades ? s_.escolherUnidades() : std::nullopt;
    // A cancelled choice becomes an empty text, so codes left by an earlier report are not carried
    // into this one. The value stays in ctx() for later steps until one replaces it.
    ctx().CodigosSelecionados = escolha.value_or(QString());
    // Must run before the query below, which receives just the operator: the competência and the
    // chosen units are given here.
    if (relatoriosPacote().conferenciaContratos)
        relatoriosPacote().conferenciaContratos(banco_, e_.competencia, e_.operador,
                                                CodigosDaLista(ctx().CodigosSelecionados));
    TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid rel;
    imprimirOuVazio(rel, consultaContratosALiquidar(banco_, e_.operador), kTituloContratosALiquidar,
                    RotuloUnidades(ctx().CodigosSelecionados));
}

void Execucao::empenhos()
{
    const QString subtitulo = subtituloCompetencia(e_.competencia);
    const auto& gerar = relatoriosPacote().relacaoDosEmpenhos;
    // Without a registered generator the pointer is null, which takes the same path as a report
    // without rows: the no-movement page.
    std::unique_ptr<Report> rel =
        gerar ? gerar(banco_, e_.competencia, e_.escopo, kTituloPacoteEmpenhos, subtitulo) : nullptr;
    if (!rel)
        return semMovimento(kTituloPacoteEmpenhos);
    subtitulo_ = subtitulo;
    saida(*rel, kTituloPacoteEmpenhos);
}

void Execucao::empenhosAPagar()
{
    const QString subtitulo = subtituloCompetencia(e_.competencia);
    std::unique_ptr<Report> rel;
    // A registered generator replaces the local query completely. If it answers null the notice
    // prints; the query in the else branch is not tried as a second source.
    if (const auto& gerar = relatoriosPacote().relacaoDosEmpenhosAPagar) {
        rel = gerar(banco_, e_.competencia, e_.escopo, kTituloPacoteEmpenhosAPagar, subtitulo);
    } else {
        auto linhas = consultaEmpenhosAPagar(banco_, e_.competencia, e_.escopo);
        // The layout is made only when there are rows, so a null rel has one meaning below,
        // whichever branch ran.
        if (linhas->rowCount() > 0) {
            auto lista = std::make_unique<TQr_Emi_RelacaoEmpenhosAPagarPacote>(kTituloPacoteEmpenhosAPagar, subtitulo);
            lista->setRows(linhas);
            rel = std::move(lista);
        }
    }
    if (!rel)
        return semMovimento(kTituloPacoteEmpenhosAPagar);
    // Set after the empty check, because semMovimento clears it; this report does not pass through
    // imprimir, which would have recorded it.
    subtitulo_ = subtitulo;
    saida(*rel, kTituloPacoteEmpenhosAPagar);
}

void Execucao::termoTesouraria()
{
    emitirTermoConferenciaBancaria(banco_, pedidoAnexo(kTituloPacoteTermo, subtitulo_), saidaAnexo());
}

void Execucao::conciliacao()
{
    // Digits only: the answer is a reduced code, bound as a number.
    const QString conta = ui().inputUntil(kCaptionContaBancaria, kPerguntaContaBancaria, QString(),
                                          [](const QString& s) { return soDigitos(s.trimmed()); })
                              .trimmed();
    // Overwrites the unit codes an earlier step may have left here, even when the answer is empty.
    ctx().CodigosSelecionados = conta;
    // Accepts S or N in either case, with S offered as the answer; the comparison below ignores
    // case for the same reason.
    const QString detalhe =
        ui().inputUntil(kCaptionSistema, kPerguntaDetalhado, QStringLiteral("S"), [](const QString& s) {
            return s == QLatin1String("S") || s == QLatin1String("s") || s == QLatin1String("N") ||
                   s == QLatin1String("n");
        });
    const bool detalhado = detalhe.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    // Returned to the caller along with the result, so it is known which form was chosen.
    r_.opcaoImpressao1 = detalhado;

    db::Params params{{QStringLiteral("mmaa"), c()}};
    // The filter text and its parameters grow together. Account 125 adds the condition on
    // c.PCONTAS and binds 125; an empty answer adds neither, leaving the accounts of the scope.
    QString cond;
    if (!conta.isEmpty()) {
        cond = QStringLiteral(" and c.PCONTAS = :conta");
        params.push_back({QStringLiteral("conta"), conta.toLongLong()});
    }
    // Receives params as well, so the binding has to wait until after this call.
    cond += e_.escopo.grupoConta(QStringLiteral("p.GRUPO_CONTA"), params);
    db::Query q(banco_);
    q.setSql(kSqlConciliacao.arg(cond));
    q.bind(params);
    q.open();
    QStringList colunas;
    for (const db::Column& col : q.columns())
        colunas << col.name;
    // The balance column goes last, matching the push_back that adds its value at the end of each
    // row. Another column added here needs its value in the same position.
    auto linhas = std::make_shared<MemoryRowSource>(colunas << QStringLiteral("SALDO_ESCRITA"));
    std::map<int, Currency> saldos;
    const int iConta = q.fieldIndex(QStringLiteral("PCONTAS"));
    for (const auto& l : q.rows()) {
        // The book balance is computed once per account and kept in saldos: an account with ten
        // items costs one call to saldoEscrita, and its ten rows carry the same value.
        const int cod = l[iConta].asInt();
        if (!saldos.count(cod))
            saldos[cod] = saldoEscrita(banco_, cod, c());
        auto linha = l;
        linha.push_back(saldos[cod]);
        linhas->addRow(std::move(linha));
    }
    TQr_Emi_ConciliacaoSaldosBancarios rel(detalhado);
    imprimirOuVazio(rel, linhas, kTituloPacoteConciliacao, subtitulo_);
}

void Execucao::decretos()
{
    const QString resposta = ui().inputBox(kCaptionNumeroDecreto, kPerguntaDecreto, QString());
    // Eight characters are a number and its year; anything else, every decree of the year.
    const bool um = resposta.size() == 8;
    // Mode 1 prints one decree and mode 2 those of a year. The answer "00122021" gives number
    // "0012" and year "2021"; an empty answer in competência 032021 gives an empty number and year
    // "2021". The length alone decides, not the characters.
    const int modo = um ? 1 : 2;
    r_.modoRelatorioDecreto = modo;
    const QString numero = um ? resposta.left(4) : QString();
    const QString ano = um ? resposta.mid(4, 4) : QString::number(e_.competencia.ano());
    auto linhas = consultaDecretoImpressao(banco_, numero, ano, e_.escopo.unidadeGestora);
    if (linhas->rowCount() == 0)
        return semMovimento(kTituloPacoteDecretos);
    // The frame is filled by hand because this layout is output through its own preparation
    // instead of imprimir. The preparer passed to saida refers to this local object, so it must be
    // used before the step returns.
    TQrEmi_Decreto rel(modo);
    rel.setRows(linhas);
    rel.frame.dados.tituloRelatorio = kTituloPacoteDecretos;
    rel.frame.dados.subtituloRelatorio = subtitulo_;
    // Prepared first: the page count goes into the page numbers.
    saida([&rel] { return rel.prepararComTotal(); }, kTituloPacoteDecretos);
}

void Execucao::oficio()
{
    // Exactly four characters are accepted, so an empty answer does not pass.
    const QString numero =
        ui().inputUntil(kCaptionOficio, kPerguntaOficio, QString(), [](const QString& s) { return s.size() == 4; });
    const auto [razaoSocial, gestor] = unidadeEGestor(banco_, e_.escopo.unidadeGestora);
    TQrEmi_Oficio rel(razaoSocial, gestor);
    imprimirOuVazio(rel, consultaOficio(banco_, numero), kTituloPacoteOficio, subtituloCC(e_.competencia));
}

void Execucao::financeiroPatrimonial()
{
    // The institute has a report of its own and leaves here, without rebuilding the journal or
    // updating the trial balance.
    if (e_.entidade == EntidadePacote::Instituto) {
        // Without an account with a value nothing prints, not even the notice.
        std::unique_ptr<TQr_Emi_Exe_Financeiro_Patrimonial_stn> rel = prepararFinanceiroPatrimonialRpps(banco_);
        if (rel)
            saida(*rel, kTituloFinanceiroPatrimonialRpps);
        return;
    }
    // The update is driven by callbacks: it receives the wait notice, the choice of units, the
    // final message and the journal rebuild, and calls them itself. What it answers decides below
    // whether the report prints.
    PassosAtualizacaoBalancete passos;
    passos.espera = s_.espera;
    passos.escolherUnidades = s_.escolherUnidades;
    passos.mensagemAtualizacao = kMsgValoresAtualizadosPacote;
    // Called from inside the update, so the rebuild works on the later of the printed and opening
    // competências, while the update keeps the printed one.
    passos.gerarLancamentos = [this] { return reconstruirDiarioPacote(e_.competencia, e_.abertura); };
    passos.pararNaRecusa = true;
    const ResultadoAtualizacaoBalancete r = AtualizarBalanceteContabil(banco_, e_.competencia, e_.operador, passos);
    // A refused rebuild was shown: no trial balance prints as if it had run.
    if (r.situacao == SituacaoAtualizacaoBalancete::Recusado)
        return;
    // An update that finished brings its unit codes and a cancelled one clears them. In other
    // situations the codes already in ctx() stay, and they shape the title below.
    if (r.situacao == SituacaoAtualizacaoBalancete::Atualizado)
        ctx().CodigosSelecionados = r.codigosSelecionados;
    else if (r.situacao == SituacaoAtualizacaoBalancete::Cancelado)
        ctx().CodigosSelecionados.clear();
    // Refused by another user's rebuild, the rows already stored print.
    const QString titulo = tituloFinanceiroPatrimonial(ctx().CodigosSelecionados);
    std::unique_ptr<Report> rel = relatorioFinanceiroPatrimonial(banco_, titulo, e_.competencia);
    saida(*rel, titulo);
}

void Execucao::receitasDespesasFundeb()
{
    // Generated first; the query then needs just the operator to find the rows.
    GerarReceitasDespesasFUNDEB(banco_, pedidoDemonstrativo());
    TQr_Receitas_Despesas_FUNDEB rel;
    imprimirOuVazio(rel, consultaReceitasDespesasFUNDEB(banco_, e_.operador), kTituloReceitasDespesasFundeb,
                    subtituloReceitasDespesasFUNDEB(e_.competencia));
}

void Execucao::receitasCovid()
{
    const QString tipo =
        ui().inputUntil(kCaptionTipoReceitasCovid, kPerguntaTipoReceitasCovid, QString(),
                        [](const QString& s) { return s == QLatin1String("0") || s == QLatin1String("1"); });
    const QString subtitulo = subtituloCC(e_.competencia);
    TQr_Receitas_Por_Fonte_COVID19 rel(kTituloReceitasPorFonteCovid, subtitulo);
    // Answer "0" selects TipoReceitasCovid::Execucao and "1" ContasMarcadas. The validator admits
    // no other text, so the else side of the choice can only mean "1".
    imprimirOuVazio(
        rel,
        consultaReceitasPorFonteCovid(
            banco_, tipo == QLatin1String("0") ? TipoReceitasCovid::Execucao : TipoReceitasCovid::ContasMarcadas, c()),
        kTituloReceitasPorFonteCovid, subtitulo);
}

void Execucao::receitaPrevista()
{
    // Sets the second line itself, so the conference reports after it that set none start from
    // this one when it was ticked.
    subtitulo_ = subtituloCompetencia(e_.competencia);
    emitirReceitaPrevistaArrecadada(banco_, pedidoAnexo(kTituloPacoteReceitaPrevista, subtitulo_), saidaAnexo());
}

void Execucao::decretosMes()
{
    emitirDecretoMensalConferencia(banco_, pedidoAnexo(kTituloPacoteDecretosMes, subtitulo_), saidaAnexo());
}

void Execucao::funcaoSubfuncao(const QString& rel, const QString& titulo)
{
    // The report code and the operator must be the same in this call and in the query, as they
    // identify the generated rows.
    GerarFuncaoSubfuncaoPrograma(banco_, 1, rel, 1, c(), e_.operador);
    TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma layout;
    imprimirOuVazio(layout, consultaFuncaoSubfuncaoPrograma(banco_, rel, e_.operador), titulo, subtitulo_);
}

void Execucao::resumoExtra()
{
    emitirResumoRecDespExtra(banco_, pedidoAnexo(kTituloPacoteExtra, subtitulo_), saidaAnexo());
}

void Execucao::empenhosAlfa()
{
    TQr_Emi_RelacaoDosEmpenhosOrdemAlfa rel;
    imprimirOuVazio(rel, consultaEmpenhosOrdemAlfa(banco_, c(), e_.escopo), kTituloEmpenhosOrdemAlfa, subtitulo_);
}

void Execucao::conferenciaEmpenhos()
{
    // Answer "1" becomes true for the query and "0" false; the validator refuses the rest.
    const QString tipo =
        ui().inputUntil(kCaptionTipoConferencia, kPerguntaTipoConferencia, QString(),
                        [](const QString& s) { return s == QLatin1String("0") || s == QLatin1String("1"); });
    TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento rel(c());
    imprimirOuVazio(rel, consultaConferenciaEmpenhos(banco_, c(), tipo == QLatin1String("1")),
                    kTituloConferenciaEmpenhos, subtitulo_);
}

void Execucao::aplicacaoCovid(const QString& tipoMeta, const QString& titulo)
{
    const QString subtitulo = subtituloCC(e_.competencia);
    TQr_Aplicacao_Recurso_TipoMeta_COVID19 rel(titulo, subtitulo);
    // The goal type travels as text, "2" or "3", and with the title is all that separates the two
    // orders using this method.
    imprimirOuVazio(rel, consultaAplicacaoTipoMetaCovid(banco_, c(), tipoMeta, e_.escopo.unidadeGestora), titulo,
                    subtitulo);
}

} // namespace

const std::vector<LinhaPacote>& ordemPacote()
{
    // Filled once, on the first call, and read by executar on every run.
    static const std::vector<LinhaPacote> t = [] {
        const char* const caixas[] = {
            "CheckBox1",  "CheckBox2",  "CheckBox3",  "CheckBox4",  "CheckBox5",    "CheckBox6",  "CheckBox8",
            "CheckBox9",  "CheckBox10", "CheckBox11", "CheckBox12", "CheckBox13",   "CheckBox14", "CheckBox15",
            "CheckBox16", "CheckBox17", "CheckBox18", "CheckBox19", "CheckBox19Of", "CheckBox20", "CheckBox21",
            "CheckBox22", "CheckBox23", "CheckBox24", "CheckBox25", "CheckBox26",   "CheckBox27", "CheckBox28",
            "CheckBox29", "CheckBox30", "CheckBox31", "CheckBox32", "CheckBox33",   "CheckBox34"};
        std::vector<LinhaPacote> v;
        int ordem = 0;
        // The number comes from the position, not from the box name: CheckBox7 is not listed, so
        // CheckBox8 gets order 7 and CheckBox9 order 8. CheckBox19Of takes 19, after which
        // CheckBox20 to CheckBox34 match their own numbers.
        for (const char* c : caixas)
            v.push_back({++ordem, QString::fromLatin1(c)});
        return v;
    }();
    return t;
}

RelatoriosPacote& relatoriosPacote()
{
    // One shared, changeable set of hooks for the whole program. Steps test a hook before calling
    // it, so registration has to happen before the run that should use it.
    static RelatoriosPacote r;
    return r;
}

QString reconstruirDiarioPacote(const Competencia& impressa, const Competencia& abertura)
{
    const auto& gerar = escritoresContabeis().GerarLancamentosContabeis;
    // Without a registered rebuild the answer is empty and the working competência is not touched.
    if (!gerar)
        return {};
    // Takes the later of the two: printing 032021 with 052021 open rebuilds up to 052021, so the
    // months after the printed one are included. The object must stay alive until gerar() returns,
    // because its destructor puts the old value back.
    CompetenciaDaReconstrucao competencia(std::max(impressa, abertura));
    return gerar();
}

ResultadoPacote ImprimirAnexos(db::Database& banco, const EscolhaPacote& escolha, const ServicosPacote& servicos)
{
    // A new object per call, so results and the remembered second line start empty; what steps
    // leave in ctx() does carry over.
    Execucao execucao(banco, escolha, servicos);
    return execucao.executar();
}

} // namespace tavrin
