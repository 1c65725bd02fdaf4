#include "execution/RestosAPagar.h"
#include "execution/RegrasExecucao.h"

#include "core/CamposGravacao.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/DotacaoEmpenho.h"
#include "kit/CampoRecusado.h"
#include "treasury/LancamentoCaixa.h"

#include <QStringList>

namespace tavrin {

namespace {

const QString kSqlExisteRP = QStringLiteral("select count(*) from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
const QString kSqlInserirRP = QStringLiteral(R"(
insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, FONTE_ANT, SUBELEMENTO,
                         SUBELEMENTO_STN, DETALHE_FT, DATA, TPEMPENHO, TPCRED, FORNECEDOR, HISTORICO, TPMETA,
                         NUMEROOBRA, NUMEROLICI, DIVIDACONSOLIDADA, INSC_SEM_DISPONIB, VALOR_EMP, VALOR_CANC_ANT,
                         VALOR_LIQ_ANT, VALOR_PG_ANT, VALOR_CANC_EXERC_ANT, VALOR_LIQ_EXERC_ANT, VALOR_PG_EXERC_ANT,
                         VALOR_RP_P, VALOR_RP_NP, MMAA, DATACAD, DATA_INCLUSAO, OPERADOR)
values (:nemp, :ano, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, :fonte, :fonte, :subelemento,
        :stn, :detalhe, :data, :tpempenho, :tpcred, :fornecedor, :historico, :tpmeta,
        :obra, :lici, :divida, :semdisp, :emp, :canc, :liq, :pg, 0, 0, 0, :rpp, :rpnp, :mmaa, :hoje, :hoje,
        :operador))");
// The day of insertion; rows of before the column fall back on DATACAD.
const QString kSqlDataCadRP =
    QStringLiteral("select coalesce(DATA_INCLUSAO, DATACAD) from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
const QString kSqlLerRP = QStringLiteral("select * from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
// Only what the alteration leaves editable.
const QString kSqlAlterarRP = QStringLiteral(R"(
update TBRESTOSAPG
   set ORGAO = :orgao, FUNCAO = :funcao, SUBFUNCAO = :subfuncao, FONTE_ANT = FONTE, SUBELEMENTO = :subelemento,
       SUBELEMENTO_STN = :stn, DETALHE_FT = :detalhe, DATA = :data, TPEMPENHO = :tpempenho, HISTORICO = :historico,
       TPMETA = :tpmeta, NUMEROOBRA = :obra, NUMEROLICI = :lici, DIVIDACONSOLIDADA = :divida,
       INSC_SEM_DISPONIB = :semdisp, DATACAD = coalesce(:datacad, DATACAD), MMAA = coalesce(:mmaa, MMAA),
       OPERADOR = :operador
 where NEMP = :nemp and ANO = :ano)");
const QString kSqlExcluirRP = QStringLiteral("delete from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");

const QString kSqlRP = QStringLiteral("select coalesce(VALOR_RP_P, 0), coalesce(VALOR_RP_NP, 0), ORGAO from "
                                      "TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
const QString kSqlLiquidadoRP =
    QStringLiteral("select coalesce(sum(VALOR), 0) from TBLIQUIDACAO_RP where EMPENHO = :nemp and ANO = :ano");
const QString kSqlCanceladoRP = QStringLiteral(
    "select coalesce(sum(VALOR), 0) from TBCANCEL_RESTOS where LIQUIDADO = :liq and NEMP = :nemp and ANO = :ano");
// Payments of restos a pagar less their reversals.
const QString kSqlPagoRP = QStringLiteral(R"(
select coalesce(sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end), 0)
  from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO in (1, 2) and NEMP_RP = :nemp and ANO_RP = :ano)");
const QString kSqlProximoEstorno = QStringLiteral("select coalesce(max(NUMERO_EST), 0) + 1 from TBCANCEL_RESTOS");
const QString kSqlInserirCancelamento = QStringLiteral(R"(
insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, LIQUIDADO_EXRC, VALOR, HISTORICO, MMAA,
                             DATACAD, OPERADOR)
values (:numero, :nemp, :ano, :orgao, :data, :liq, :exrc, :valor, :historico, :mmaa, :hoje, :operador))");
const QString kSqlDataCadCancelamento =
    QStringLiteral("select DATACAD from TBCANCEL_RESTOS where NUMERO_EST = :numero");
const QString kSqlExcluirCancelamento = QStringLiteral("delete from TBCANCEL_RESTOS where NUMERO_EST = :numero");

QString simNao(bool sim)
{
    return sim ? QStringLiteral("S") : QStringLiteral("N");
}

QString soDataSessao(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

bool refusaExclusaoForaDoDia(const QDate& datacad, const ContextoRP& c)
{
    if (datacad == c.dataSessao)
        return false;
    ui().error(
        QStringLiteral("Esse registro não pode ser excluído. \rSó é permitido a exclusão dos registros feitos em ") +
        soDataSessao(c.dataSessao) + QStringLiteral("."));
    return true;
}

} // namespace

namespace {

// The maintenance tab's fields in its order, with their captions.
const char* const kCamposTelaRP[][2] = {
    {"NEMP", "Nº do Empenho*"},
    {"ANO", "Ano*"},
    {"ORGAO", "Orgão*"},
    {"FUNCAO", "Função*"},
    {"SUBFUNCAO", "SubFunção*"},
    {"PROGRAMA", "Programa*"},
    {"ACAO", "Ação*"},
    {"NDESP", "Natureza da Despesa*"},
    {"FONTE", "Fonte*"},
    {"SUBELEMENTO", "Subelemento*"},
    {"SUBELEMENTO_STN", "Subelemento STN*"},
    {"NUMEROOBRA", "Nº Obra"},
    {"NUMEROLICI", "Nº Licitação"},
    {"DIVIDA", "Dívida Consolidada"},
    {"DETALHE_FT", "Detalhe Fonte*"},
    {"DATA", "Data do Empenho*"},
    {"VALOR_EMP", "Valor Empenhado*"},
    {"VALOR_CANC_ANT", "Valor Cancelado*"},
    {"VALOR_LIQ_ANT", "Valor Liquidado*"},
    {"VALOR_PG_ANT", "Valor Pago*"},
    {"FORNECEDOR", "Fornecedor*"},
    {"HISTORICO", "Histórico*"},
    {"DATACAD", "Data de Cadastro"},
};

} // namespace

const QStringList& camposTelaRP()
{
    static const QStringList campos = [] {
        QStringList l;
        for (const auto& c : kCamposTelaRP)
            l << QString::fromLatin1(c[0]);
        return l;
    }();
    return campos;
}

QString rotuloCampoRP(const QString& coluna)
{
    for (const auto& c : kCamposTelaRP)
        if (coluna == QLatin1String(c[0]))
            return QString::fromUtf8(c[1]);
    return {};
}

ContextoRP ContextoRP::atual()
{
    ContextoRP c{ctx().CompetenciaAtual, ctx().UnidadeGestora, ctx().CpfOperador, ctx().VersaoFonte};
    const QDate sessao = QDate::fromString(ctx().DataSessao, QStringLiteral("dd/MM/yyyy"));
    if (sessao.isValid())
        c.dataSessao = sessao;
    return c;
}

InscricaoRP calcularInscricao(Currency e, Currency c, Currency l, Currency p)
{
    if (e - c - p >= l - p)
        return {l - p, e - c - l};
    return {e - c - p, Currency()};
}

bool anoOrigemValido(const QString& ano, const ContextoRP& c)
{
    bool ok = false;
    const int n = ano.trimmed().toInt(&ok);
    if (ok && n < c.exercicio())
        return true;
    ui().error(kMsgAnoMenorCompetencia);
    return false;
}

bool conferirValoresAnteriores(RestoAPagar& rp)
{
    bool intacto = true;
    auto corrigir = [&intacto](Currency& campo, Currency limite, const QString& msg) {
        if (campo > limite) {
            ui().error(msg);
            campo = limite;
            intacto = false;
        }
    };
    corrigir(rp.canceladoAnt, rp.empenhado, kMsgCanceladoMaiorEmpenhado);
    corrigir(rp.liquidadoAnt, rp.empenhado, kMsgLiquidadoMaiorEmpenhado);
    corrigir(rp.pagoAnt, rp.liquidadoAnt, kMsgPagoMaiorLiquidado);
    corrigir(rp.pagoAnt, rp.empenhado - rp.canceladoAnt, kMsgPagoMaiorEmpenhadoCancelado);
    return intacto;
}

bool exigeDividaConsolidada(const QString& ndesp, const QString& subelementoStn)
{
    static const QStringList kDivida{"21", "22", "71", "72", "73", "74", "76", "77"};
    static const QStringList kSemDivida91{"05", "26", "27", "28", "29", "30", "31"};
    const QString elemento = ndesp.mid(4, 2);
    if (kDivida.contains(elemento))
        return true;
    return elemento == QLatin1String("91") && !kSemDivida91.contains(subelementoStn);
}

namespace {

// What the fields' exits check, again for the save (a save started with a
// field still focused judges a value its exit never saw), each with its
// message: the year of origin, the codes in their tables, the sub-elements of
// the nature, the detail of the source, the amounts in cents and in their
// bounds. An alteration checks only what differs from the stored row, so a
// code since retired does not hold up a change of the history.
bool conferirCamposRP(db::Database& banco, const ContextoRP& c, RestoAPagar& rp, const RestoAPagar* gravado,
                      QStringList& falhas)
{
    bool ok = true;
    auto falhou = [&ok, &falhas](const char* coluna) {
        ok = false;
        falhas << QString::fromLatin1(coluna);
    };
    const auto mudou = [gravado](const QString RestoAPagar::*campo, const RestoAPagar& r) {
        return !gravado || r.*campo != gravado->*campo;
    };
    if (!gravado && !anoOrigemValido(rp.ano, c))
        falhou("ANO");
    const std::tuple<CampoRP, QString RestoAPagar::*, const char*> codigos[] = {
        {CampoRP::Orgao, &RestoAPagar::orgao, "ORGAO"},
        {CampoRP::Funcao, &RestoAPagar::funcao, "FUNCAO"},
        {CampoRP::Subfuncao, &RestoAPagar::subfuncao, "SUBFUNCAO"},
        {CampoRP::Programa, &RestoAPagar::programa, "PROGRAMA"},
        {CampoRP::Acao, &RestoAPagar::acao, "ACAO"},
        {CampoRP::Natureza, &RestoAPagar::ndesp, "NDESP"},
        {CampoRP::Fonte, &RestoAPagar::fonte, "FONTE"}};
    for (const auto& [campo, membro, coluna] : codigos)
        if (!(rp.*membro).isEmpty() && mudou(membro, rp) && !conferirCodigoRP(banco, c, campo, rp.*membro))
            falhou(coluna);
    if (!rp.subelemento.isEmpty() && mudou(&RestoAPagar::subelemento, rp) &&
        !conferirSubelementoRP(banco, rp.ndesp, rp.subelemento))
        falhou("SUBELEMENTO");
    if (!rp.subelementoStn.isEmpty() && mudou(&RestoAPagar::subelementoStn, rp) &&
        !conferirSubelementoStnRP(banco, rp.ndesp, rp.subelementoStn))
        falhou("SUBELEMENTO_STN");
    if (!rp.detalheFonte.isEmpty() && (mudou(&RestoAPagar::detalheFonte, rp) || mudou(&RestoAPagar::fonte, rp)) &&
        !conferirDetalheFonte(rp.fonte, rp.detalheFonte, c.exercicio()))
        falhou("DETALHE_FT");
    if (gravado)
        return ok;
    const db::Params empenhado = {{QStringLiteral("VALOR_EMP"), rp.empenhado}};
    if (const auto f = regras::restosEmpenhado({banco}, regras::LinhaRegra(empenhado))) {
        ui().error(f->mensagem);
        falhou("VALOR_EMP");
    }
    const std::pair<Currency RestoAPagar::*, const char*> valores[] = {{&RestoAPagar::empenhado, "VALOR_EMP"},
                                                                       {&RestoAPagar::canceladoAnt, "VALOR_CANC_ANT"},
                                                                       {&RestoAPagar::liquidadoAnt, "VALOR_LIQ_ANT"},
                                                                       {&RestoAPagar::pagoAnt, "VALOR_PG_ANT"}};
    const char* semCentavos = nullptr;
    for (const auto& [membro, coluna] : valores)
        if (!semCentavos && !valorEmCentavos(rp.*membro))
            semCentavos = coluna;
    if (semCentavos) {
        ui().error(kMsgValorCasasDecimais);
        falhou(semCentavos);
        return ok;
    }
    const RestoAPagar antes = rp;
    if (!conferirValoresAnteriores(rp))
        for (const auto& [membro, coluna] : valores)
            if (rp.*membro != antes.*membro)
                falhou(coluna);
    return ok;
}

// The first of the columns in the order the tab shows them; empty for none.
QString primeiroNaTela(const QStringList& colunas)
{
    for (const QString& c : camposTelaRP())
        if (colunas.contains(c))
            return c;
    return colunas.value(0);
}

// The generic refusal naming the first field at fault.
void recusarCampos(const QStringList& falhas, QString* campoRecusado)
{
    const QString campo = primeiroNaTela(falhas);
    ui().warning(msgCampoRecusado(rotuloCampoRP(campo)));
    if (campoRecusado)
        *campoRecusado = campo;
}

// Steps 2 to 5 of "&Gravar", shared by insert and alteration (`gravado` the stored row).
bool conferirEConfirmar(db::Database& banco, const ContextoRP& c, RestoAPagar& rp, const RestoAPagar* gravado,
                        QString* campoRecusado)
{
    QStringList falhas;
    conferirCamposRP(banco, c, rp, gravado, falhas);
    if (rp.detalheFonte.isEmpty()) {
        ui().warning(kMsgDetalhamentoFonteVazio);
        falhas << QStringLiteral("DETALHE_FT");
    }
    if (rp.subelementoStn.isEmpty()) {
        ui().warning(kMsgInformeSubelementoStn);
        falhas << QStringLiteral("SUBELEMENTO_STN");
    }
    if (exigeDividaConsolidada(rp.ndesp, rp.subelementoStn) && !rp.divida) {
        ui().warning(kMsgRelacioneDivida);
        falhas << QStringLiteral("DIVIDA");
    }
    rp.inscricao = calcularInscricao(rp.empenhado, rp.canceladoAnt, rp.liquidadoAnt, rp.pagoAnt);

    // The entry checks are tested again here: a row never holds an amount
    // the fields would have refused.
    const std::pair<bool, const char*> completo[] = {
        {rp.nemp > 0, "NEMP"},
        {rp.ano.size() == 4 && rp.ano.toInt() < c.exercicio(), "ANO"},
        {rp.orgao.size() == 5, "ORGAO"},
        {rp.funcao.size() == 2, "FUNCAO"},
        {rp.subfuncao.size() == 3, "SUBFUNCAO"},
        {rp.programa.size() == 4, "PROGRAMA"},
        {rp.acao.size() == 4, "ACAO"},
        {rp.ndesp.size() == 10, "NDESP"},
        {rp.fonte.size() == 3, "FONTE"},
        {rp.subelemento.size() == 3, "SUBELEMENTO"},
        {rp.data.isValid(), "DATA"},
        {rp.empenhado > Currency(), "VALOR_EMP"},
        {rp.inscricao.naoProcessado >= Currency(), "VALOR_LIQ_ANT"},
        {rp.inscricao.processado >= Currency(), "VALOR_PG_ANT"},
        {!rp.fornecedor.isEmpty(), "FORNECEDOR"},
        {!rp.historico.trimmed().isEmpty(), "HISTORICO"},
    };
    for (const auto& [certo, coluna] : completo)
        if (!certo)
            falhas << QString::fromLatin1(coluna);
    if (!falhas.isEmpty()) {
        recusarCampos(falhas, campoRecusado);
        return false;
    }
    return ui().question(kCaptionSistema, kMsgConfirmarGravacao);
}

} // namespace

bool gravarRestoAPagar(db::Database& banco, const ContextoRP& c, RestoAPagar& rp, QString* campoRecusado)
{
    if (!conferirEConfirmar(banco, c, rp, nullptr, campoRecusado))
        return false;

    const QString duplicado = QStringLiteral("O Número do Empenho: ") + QString::number(rp.nemp) +
                              QStringLiteral(" e o ano: ") + rp.ano +
                              QStringLiteral(" já estam cadastrados no Sistema...");
    bool existe = false;
    try {
        banco.atomically([&](db::Transaction& t) {
            if (banco.value(kSqlExisteRP, {{"nemp", rp.nemp}, {"ano", rp.ano}}, &t).asInt() > 0) {
                existe = true;
                return;
            }
            banco.execute(kSqlInserirRP,
                          {{"nemp", rp.nemp},
                           {"ano", rp.ano},
                           {"orgao", rp.orgao},
                           {"funcao", rp.funcao},
                           {"subfuncao", rp.subfuncao},
                           {"programa", rp.programa},
                           {"acao", rp.acao},
                           {"ndesp", rp.ndesp},
                           {"fonte", rp.fonte},
                           {"subelemento", rp.subelemento},
                           {"stn", rp.subelementoStn},
                           {"detalhe", rp.detalheFonte},
                           {"data", rp.data},
                           {"tpempenho", rp.tpEmpenho},
                           {"tpcred", rp.tpCred},
                           {"fornecedor", rp.fornecedor},
                           {"historico", rp.historico},
                           {"tpmeta", rp.tpMeta},
                           {"obra", rp.numeroObra.isEmpty() ? db::Value() : db::Value(rp.numeroObra)},
                           {"lici", rp.numeroLici.isEmpty() ? db::Value() : db::Value(rp.numeroLici)},
                           {"divida", rp.divida ? db::Value(*rp.divida) : db::Value()},
                           {"semdisp", simNao(rp.inscritoSemDisponibilidade)},
                           {"emp", rp.empenhado},
                           {"canc", rp.canceladoAnt},
                           {"liq", rp.liquidadoAnt},
                           {"pg", rp.pagoAnt},
                           {"rpp", rp.inscricao.processado},
                           {"rpnp", rp.inscricao.naoProcessado},
                           {"mmaa", c.competencia},
                           {"hoje", c.hoje},
                           {"operador", c.cpfOperador}},
                          &t);
        });
    } catch (const db::DbError& e) {
        // Another workstation inserted the same key between the test and the insert.
        if (!e.isUniqueKey())
            throw;
        existe = true;
    }
    if (existe) {
        ui().error(duplicado);
        return false;
    }
    return true;
}

bool excluirRestoAPagar(db::Database& banco, const ContextoRP& c, int nemp, const QString& ano)
{
    const db::Params chave{{"nemp", nemp}, {"ano", ano}};
    if (refusaExclusaoForaDoDia(banco.value(kSqlDataCadRP, chave).asDate(), c))
        return false;
    if (!ui().question(kCaptionAtencao, kMsgConfirmarDelecao))
        return false;
    try {
        banco.atomically([&](db::Transaction& t) { banco.execute(kSqlExcluirRP, chave, &t); });
    } catch (const db::DbError&) {
        ui().error(kMsgNaoExcluiRestoAPagar, kCaptionAtencao);
        return false;
    }
    return true;
}

std::optional<RestoAPagar> lerRestoAPagar(db::Database& banco, int nemp, const QString& ano)
{
    db::Query q(banco);
    q.setSql(kSqlLerRP);
    q.bind(QStringLiteral("nemp"), nemp);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    if (q.eof())
        return std::nullopt;
    auto t = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
    auto m = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
    RestoAPagar rp;
    rp.nemp = nemp;
    rp.ano = ano;
    rp.orgao = t("ORGAO");
    rp.funcao = t("FUNCAO");
    rp.subfuncao = t("SUBFUNCAO");
    rp.programa = t("PROGRAMA");
    rp.acao = t("ACAO");
    rp.ndesp = t("NDESP");
    rp.fonte = t("FONTE");
    rp.subelemento = t("SUBELEMENTO");
    rp.subelementoStn = t("SUBELEMENTO_STN");
    rp.detalheFonte = t("DETALHE_FT");
    rp.data = q.field(QStringLiteral("DATA")).asDate();
    rp.tpEmpenho = t("TPEMPENHO");
    rp.tpCred = t("TPCRED");
    rp.fornecedor = t("FORNECEDOR");
    rp.historico = q.field(QStringLiteral("HISTORICO")).asString();
    rp.tpMeta = t("TPMETA");
    rp.numeroObra = t("NUMEROOBRA");
    rp.numeroLici = t("NUMEROLICI");
    if (!q.field(QStringLiteral("DIVIDACONSOLIDADA")).isNull())
        rp.divida = q.field(QStringLiteral("DIVIDACONSOLIDADA")).asInt();
    rp.inscritoSemDisponibilidade = t("INSC_SEM_DISPONIB") == u"S";
    rp.empenhado = m("VALOR_EMP");
    rp.canceladoAnt = m("VALOR_CANC_ANT");
    rp.liquidadoAnt = m("VALOR_LIQ_ANT");
    rp.pagoAnt = m("VALOR_PG_ANT");
    rp.inscricao = {m("VALOR_RP_P"), m("VALOR_RP_NP")};
    return rp;
}

bool alterarRestoAPagar(db::Database& banco, const ContextoRP& c, RestoAPagar& rp, std::optional<QDate> novaDataCad,
                        QString* campoRecusado)
{
    // The locked fields are read back from the row, so the alteration can
    // change neither the key, the amounts nor the creditor.
    const auto gravado = lerRestoAPagar(banco, rp.nemp, rp.ano);
    if (!gravado)
        return false;
    rp.programa = gravado->programa;
    rp.acao = gravado->acao;
    rp.ndesp = gravado->ndesp;
    rp.fonte = gravado->fonte;
    rp.fornecedor = gravado->fornecedor;
    rp.tpCred = gravado->tpCred;
    rp.empenhado = gravado->empenhado;
    rp.canceladoAnt = gravado->canceladoAnt;
    rp.liquidadoAnt = gravado->liquidadoAnt;
    rp.pagoAnt = gravado->pagoAnt;
    if (novaDataCad && !novaDataCad->isValid()) {
        recusarCampos({QStringLiteral("DATACAD")}, campoRecusado);
        return false;
    }
    if (!conferirEConfirmar(banco, c, rp, &*gravado, campoRecusado))
        return false;
    banco.atomically([&](db::Transaction& t) {
        banco.execute(kSqlAlterarRP,
                      {{"nemp", rp.nemp},
                       {"ano", rp.ano},
                       {"orgao", rp.orgao},
                       {"funcao", rp.funcao},
                       {"subfuncao", rp.subfuncao},
                       {"subelemento", rp.subelemento},
                       {"stn", rp.subelementoStn},
                       {"detalhe", rp.detalheFonte},
                       {"data", rp.data},
                       {"tpempenho", rp.tpEmpenho},
                       {"historico", rp.historico},
                       {"tpmeta", rp.tpMeta},
                       {"obra", rp.numeroObra.isEmpty() ? db::Value() : db::Value(rp.numeroObra)},
                       {"lici", rp.numeroLici.isEmpty() ? db::Value() : db::Value(rp.numeroLici)},
                       {"divida", rp.divida && dividaHabilitada(rp.ndesp) ? db::Value(*rp.divida) : db::Value()},
                       {"semdisp", simNao(rp.inscritoSemDisponibilidade)},
                       {"datacad", novaDataCad ? db::Value(*novaDataCad) : db::Value()},
                       {"mmaa", novaDataCad ? db::Value(novaDataCad->toString(QStringLiteral("MMyyyy"))) : db::Value()},
                       {"operador", c.cpfOperador}},
                      &t);
    });
    return true;
}

namespace {

struct TabelaCodigo {
    CampoRP campo;
    const char* sql;
    const char* antes;
    const char* depois;
};
const TabelaCodigo kTabelasCodigo[] = {
    {CampoRP::Orgao, "select count(*) from TBORGAO where CODIGO = :codigo", "O Orgão de Nº",
     " não está cadastrado no Sistema!"},
    {CampoRP::Funcao, "select count(*) from TBFUNCAO where CODIGO = :codigo", "A Função de Nº",
     " não está cadastrada no Sistema!"},
    {CampoRP::Subfuncao, "select count(*) from TBSUBFUNCAO where CODIGO = :codigo", "A SubFunção de Nº",
     " não está cadastrada no Sistema!"},
    {CampoRP::Programa, "select count(*) from TBPROGRAMA where CODIGO = :codigo", "O Programa de Nº",
     " não está cadastrado no Sistema!"},
    {CampoRP::Acao, "select count(*) from TBACAO where CODIGO = :codigo", "A Ação de Nº",
     " não está cadastrada no Sistema!"},
    {CampoRP::Natureza, "select count(*) from TBNDESP where CODIGO = :codigo", "A Natureza da Despesa de Nº",
     " não está cadastrada no Sistema!"},
    {CampoRP::Fonte, "select count(*) from TBFONTE where CODIGO = :codigo and ATIVA = 'S' and VERSAO = :versao",
     "A Fonte de Nº", " não está cadastrada no Sistema, ou não está ativa!"},
};

const QString kSqlStnPar = QStringLiteral(
    "select count(*) from TBSUBELEMENTO_STN where NDESP = :ndesp and SUBELEMENTO = :stn and ATIVA = 'S'");
const QString kSqlPoderOrgao = QStringLiteral("select first 1 PODER from TBORGAO where CODIGO = :orgao");

bool fonteRpps(const QString& fonte)
{
    return fonte == u"410" || fonte == u"420";
}

} // namespace

bool conferirCodigoRP(db::Database& banco, const ContextoRP& c, CampoRP campo, const QString& codigo)
{
    for (const TabelaCodigo& t : kTabelasCodigo) {
        if (t.campo != campo)
            continue;
        db::Params p{{"codigo", codigo}};
        if (campo == CampoRP::Fonte)
            p.push_back({QStringLiteral("versao"), c.versaoFonte});
        if (banco.value(QString::fromUtf8(t.sql), p).asInt() > 0)
            return true;
        ui().error(QString::fromUtf8(t.antes) + codigo + QString::fromUtf8(t.depois));
        return false;
    }
    return false;
}

bool conferirSubelementoRP(db::Database& banco, const QString& ndesp, const QString& subelemento)
{
    if (ndesp.isEmpty()) {
        ui().error(QStringLiteral("Informe o Subelemento da Despesa!"));
        return false;
    }
    // The commitment's own rule: a resto takes the sub-elements its commitment took.
    const db::Params campos = {{QStringLiteral("NDESP"), ndesp}, {QStringLiteral("SUBELEMENTO"), subelemento}};
    if (const auto f = regras::restosSubelemento({banco}, regras::LinhaRegra(campos))) {
        ui().error(f->mensagem);
        return false;
    }
    return true;
}

bool conferirSubelementoStnRP(db::Database& banco, const QString& ndesp, const QString& stn)
{
    if (ndesp.size() != 10) {
        ui().error(QStringLiteral("Informe o Subelemento de Despesa do STN!"));
        return false;
    }
    // The list falls back on shorter prefixes of the nature while nothing is
    // active for its first 6 digits, but the pair is always located with the
    // 6-digit nature, which those rows never hold: only the pair counts.
    if (banco.value(kSqlStnPar, {{"ndesp", ndesp.left(6)}, {"stn", stn}}).asInt() > 0)
        return true;
    ui().error(QStringLiteral("O Subelemento do STN de Nº") + stn +
               QStringLiteral(" não está relacionado a esta Natureza da Despesa!"));
    return false;
}

bool dividaHabilitada(const QString& ndesp)
{
    return exigeDividaConsolidada(ndesp, QStringLiteral("01"));
}

std::vector<DividaRP> dividasDaUnidade(db::Database& banco, const QString& unidade)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select ID_DIVIDA, NUMERO, ANO, ORIGEM from TBDIVIDACONSOLIDADA "
                            "where UND_GESTORA = :unidade order by NUMERO, ANO"));
    q.bind(QStringLiteral("unidade"), unidade);
    q.open();
    std::vector<DividaRP> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field(0).asInt(), q.field(1).asString().trimmed() + QStringLiteral(" - ") +
                                             q.field(2).asString().trimmed() + QStringLiteral(" - ") +
                                             q.field(3).asString().trimmed()});
    return r;
}

DetalheSugerido detalheAoSairFonte(db::Database& banco, const QString& fonte, const QString& orgao, int exercicio)
{
    const bool ate2019 = exercicio <= 2019;
    DetalheSugerido d{QStringLiteral("0000"), !ate2019, false};
    if (!fonteRpps(fonte))
        return d;
    bool ok = false;
    const int poder = banco.value(kSqlPoderOrgao, {{"orgao", orgao}}).asString().trimmed().toInt(&ok);
    if (ok && poder == 1) {
        d.codigo = ate2019 ? QStringLiteral("0231") : QStringLiteral("1121");
    } else if (ok && poder >= 2 && poder <= 7) {
        d.codigo = ate2019 ? QStringLiteral("0131") : QStringLiteral("1111");
    } else {
        d.codigo.clear();
        d.habilitado = true;
        d.foco = true;
    }
    return d;
}

bool conferirDetalheFonte(const QString& fonte, const QString& codigo, int exercicio)
{
    if (exercicio <= 2019) {
        if (fonteRpps(fonte) && codigo == u"0000") {
            ui().error(QStringLiteral("Detalhe tipo \"0000\" não é permitido para as fontes de recursos 410  e 420."));
            return false;
        }
        return true;
    }
    if (codigo.isEmpty()) {
        ui().warning(QStringLiteral("Informe o tipo de Detalhe da Fonte!"));
        return false;
    }
    static const QStringList soRpps{"1111", "1121", "2111", "2121"};
    if (fonteRpps(fonte) && !soRpps.contains(codigo)) {
        ui().error(
            QStringLiteral("Este Tipo de Detalhe da Fonte não é permitido para as fontes de recursos 410 e 420."));
        return false;
    }
    if (!fonteRpps(fonte) && soRpps.contains(codigo)) {
        ui().error(
            QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 410 e 420."));
        return false;
    }
    if (codigo == u"2100" && fonte != u"214" && fonte != u"215") {
        ui().error(
            QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 214 e 215."));
        return false;
    }
    return true;
}

bool fonteAbertaNaAlteracao(db::Database& banco, const ContextoRP& c, int nemp, const QString& ano)
{
    if (c.exercicio() != 2018)
        return false;
    return banco
               .value(QStringLiteral("select count(*) from TBCAIXA where NEMP_RP = :nemp and ANO_RP = :ano"),
                      {{"nemp", nemp}, {"ano", ano}})
               .asInt() == 0;
}

bool detalheAbertoNaAlteracao(db::Database& banco, const QString& fonte, const QString& orgao, int exercicio)
{
    if (exercicio > 2019)
        return true;
    if (!fonteRpps(fonte))
        return false;
    bool ok = false;
    const int poder = banco.value(kSqlPoderOrgao, {{"orgao", orgao}}).asString().trimmed().toInt(&ok);
    return ok && poder >= 8;
}

bool documentoCpf(const QString& tpCred)
{
    return tpCred.trimmed() == u"1";
}

SaldosRP saldosCancelamento(db::Database& banco, int nemp, const QString& ano, db::Transaction* t)
{
    SaldosRP s;
    const db::Params chave{{"nemp", nemp}, {"ano", ano}};
    db::Query q(banco, t);
    // Inside a save the row is locked, so two cancellations of one commitment
    // at once are tested one after the other.
    q.setSql(t ? kSqlRP + QStringLiteral(" with lock") : kSqlRP);
    q.bind(QStringLiteral("nemp"), nemp);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    if (q.eof())
        return s;
    s.encontrado = true;
    const Currency rpP = q.field(0).asCurrency();
    const Currency rpNP = q.field(1).asCurrency();
    s.orgao = q.field(2).asString().trimmed();
    q.close();
    auto soma = [&](const QString& sql, db::Params p) { return banco.value(sql, p, t).asCurrency(); };
    const Currency liquidado = soma(kSqlLiquidadoRP, chave);
    const Currency pago = soma(kSqlPagoRP, chave);
    db::Params s1 = chave, n1 = chave;
    s1.push_back({QStringLiteral("liq"), QStringLiteral("S")});
    n1.push_back({QStringLiteral("liq"), QStringLiteral("N")});
    const Currency cancS = soma(kSqlCanceladoRP, s1);
    const Currency cancN = soma(kSqlCanceladoRP, n1);
    // A liquidation of this year moves its amount from the not-processed to
    // the processed part; a payment leaves the processed part.
    s.processado = rpP + liquidado - pago - cancS;
    s.naoProcessado = rpNP - liquidado - cancN;
    s.restante = s.processado + s.naoProcessado;
    return s;
}

bool conferirValorCancelamento(const SaldosRP& s, Currency valor)
{
    if (!(valor > Currency())) {
        ui().warning(kMsgInformeValorEstorno);
        return false;
    }
    if (valor > s.restante) {
        ui().warning(QStringLiteral("O valor R$") + valor.format() +
                     QStringLiteral(" do cancelamento é superior ao valor R$") + s.restante.format() +
                     QStringLiteral(" do total de restos a pagar!"));
        return false;
    }
    return true;
}

bool dataNaCompetencia(const QDate& data, const ContextoRP& c)
{
    if (dataNaCompetencia(data, c.competencia))
        return true;
    ui().error(QStringLiteral("A data deve estar na competência ativa.\rCompetência Ativa: ") + c.competencia);
    return false;
}

namespace {

// The limit of the chosen part; the cap message when the value is above it.
bool acimaDoLimite(const SaldosRP& s, CancelamentoRP& c)
{
    // Never more than what remains of the whole row, whichever part is chosen.
    Currency limite = c.liquidado ? s.processado : s.naoProcessado;
    if (limite > s.restante)
        limite = s.restante;
    if (!(c.valor > limite))
        return false;
    ui().warning((c.liquidado ? QStringLiteral("O valor dos Restos a Pagar Processados R$")
                              : QStringLiteral("O valor dos Restos a Pagar Não Processados R$")) +
                 limite.format() + QStringLiteral(" é inferior ao que está sendo CANCELADO!"));
    c.valor = limite < Currency() ? Currency() : limite;
    return true;
}

} // namespace

std::optional<int> gravarCancelamento(db::Database& banco, const ContextoRP& ctx, CancelamentoRP& c,
                                      const std::function<void(db::Transaction&)>& depoisDoNumero)
{
    const SaldosRP saldos = saldosCancelamento(banco, c.nemp, c.ano);
    if (acimaDoLimite(saldos, c))
        return std::nullopt;
    if (!(c.valor > Currency()) || c.nemp <= 0 || c.ano.size() != 4 || !c.data.isValid() || c.historico.size() <= 50) {
        if (c.historico.size() <= 50)
            ui().warning(kMsgHistoricoCurto);
        ui().warning(kMsgInformacoesInvalidas);
        return std::nullopt;
    }
    if (!dataNaCompetencia(c.data, ctx))
        return std::nullopt;
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return std::nullopt;

    // The number is taken and the row written in one transaction; when another
    // workstation took the same number meanwhile, the key refuses the insert
    // and the next number is tried. The balance is read again inside, so two
    // cancellations at once cannot pass the limit together.
    int tomado = 0; // the number another workstation kept taking
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        int numero = 0;
        bool acima = false;
        try {
            banco.atomically([&](db::Transaction& t) {
                const SaldosRP s = saldosCancelamento(banco, c.nemp, c.ano, &t);
                if (c.valor > (c.liquidado ? s.processado : s.naoProcessado) || c.valor > s.restante) {
                    acima = true;
                    return;
                }
                numero = banco.value(kSqlProximoEstorno, {}, &t).asInt();
                banco.execute(kSqlInserirCancelamento,
                              {{"numero", numero},
                               {"nemp", c.nemp},
                               {"ano", c.ano},
                               {"orgao", s.orgao},
                               {"data", c.data},
                               {"liq", QString::fromLatin1(c.liquidado ? "S" : "N")},
                               {"exrc", QString::fromLatin1(c.liquidado && c.liquidadoExercicio ? "S" : "N")},
                               {"valor", c.valor},
                               {"historico", c.historico},
                               {"mmaa", ctx.competencia},
                               {"hoje", ctx.hoje},
                               {"operador", ctx.cpfOperador}},
                              &t);
                if (depoisDoNumero)
                    depoisDoNumero(t);
            });
        } catch (const db::DbError& e) {
            if (e.isUniqueKey() || e.hasCode(db::DbError::kUpdateConflict) || e.hasCode(db::DbError::kLockConflict)) {
                // A conflict may come before a number was taken (the
                // balance read under another workstation's lock).
                if (numero)
                    tomado = numero;
                continue;
            }
            throw;
        }
        if (acima) {
            SaldosRP atual = saldosCancelamento(banco, c.nemp, c.ano);
            acimaDoLimite(atual, c);
            return std::nullopt;
        }
        return numero;
    }
    // Every try may have met another workstation's lock before taking a
    // number: then no number is to blame.
    if (tomado)
        ui().error(QStringLiteral("O Número de Estorno: ") + QString::number(tomado) +
                   QStringLiteral(" já está cadastrado no Sistema..."));
    else
        ui().error(db::kMsgTempoEsperaEsgotado);
    return std::nullopt;
}

ConsultaListaRP consultaListaRestos(FiltroListaRP filtro, const QString& texto)
{
    static const QString base =
        QStringLiteral("select R.*, f.NOME from TBRESTOSAPG R, TBFORNEC F where R.FORNECEDOR = F.CPFCNPJ");
    if (texto.isEmpty() || filtro == FiltroListaRP::Todos)
        return {base + QStringLiteral(" order by R.NEMP, R.ANO"), {}};
    const db::Params p{{"texto", texto}};
    switch (filtro) {
    case FiltroListaRP::Divida:
        return {base + QStringLiteral(" and cast(R.DIVIDACONSOLIDADA as varchar(12)) like :texto || '%' "
                                      "order by R.DIVIDACONSOLIDADA"),
                p};
    case FiltroListaRP::Obra:
        return {base + QStringLiteral(" and R.NUMEROOBRA like :texto || '%' order by R.NUMEROOBRA"), p};
    case FiltroListaRP::Nome:
        return {base + QStringLiteral(" and F.NOME like :texto || '%' order by F.NOME"),
                {{"texto", texto.toUpper().left(50)}}};
    case FiltroListaRP::Cpf:
        return {base + QStringLiteral(" and R.FORNECEDOR like '000' || :texto || '%' order by R.NEMP, R.ANO"), p};
    case FiltroListaRP::Cnpj:
    case FiltroListaRP::Todos:
        break;
    }
    return {base + QStringLiteral(" and R.FORNECEDOR like :texto || '%' order by R.NEMP, R.ANO"), p};
}

namespace {

const QString kSqlEmpenhoCancelamento = QStringLiteral(R"(
select r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, r.NDESP, r.FONTE, r.ORGAO, r.HISTORICO, f.NOME, f.CPFCNPJ,
       f.TIPOCREDOR, f.CODIGO
  from TBRESTOSAPG r left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR
 where r.NEMP = :nemp and r.ANO = :ano)");

QString comMascara(const QString& digitos, const QString& mascara)
{
    QString r;
    int i = 0;
    for (QChar m : mascara) {
        if (i >= digitos.size())
            break;
        r += m == u'9' ? digitos.at(i++) : m;
    }
    return r;
}

} // namespace

InfoCancelamentoRP escolherEmpenhoCancelamento(db::Database& banco, int nemp, const QString& ano)
{
    InfoCancelamentoRP info;
    db::Query q(banco);
    q.setSql(kSqlEmpenhoCancelamento);
    q.bind(QStringLiteral("nemp"), nemp);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    if (q.eof()) {
        ui().error(QStringLiteral("Empenho de Nº: ") + QString::number(nemp) + QStringLiteral(" do Ano: ") + ano +
                   QStringLiteral(" não está Cadastrado em Restos a Pagar!"));
        info.historicoEmpenho = QStringLiteral("EMPENHO NÃO LOCALIZADO...");
        return info;
    }
    auto t = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
    info.encontrado = true;
    info.programaTrabalho =
        QStringList{t("FUNCAO"), t("SUBFUNCAO"), t("PROGRAMA"), t("ACAO"), t("NDESP")}.join(QStringLiteral(" - "));
    info.fonte = t("FONTE");
    info.orgao = t("ORGAO");
    info.historicoEmpenho = q.field(QStringLiteral("HISTORICO")).asString();
    if (q.field(QStringLiteral("CODIGO")).isNull()) {
        info.favorecido = info.documento = QStringLiteral("FORNECEDOR NÃO ENCONTRADO!");
        info.rotuloDocumento = QStringLiteral("C.P.F / C.N.P.J");
    } else {
        info.favorecido = t("NOME");
        // TIPOCREDOR "1" is an individual, its CPF in characters 4 to 14.
        const QString doc = t("CPFCNPJ");
        if (documentoCpf(t("TIPOCREDOR"))) {
            info.rotuloDocumento = QStringLiteral("C.P.F");
            info.documento = comMascara(doc.mid(3, 11), QStringLiteral("999.999.999-99"));
        } else {
            info.rotuloDocumento = QStringLiteral("C.N.P.J");
            info.documento = comMascara(doc, QStringLiteral("99.999.999/9999-99"));
        }
    }
    q.close();
    info.saldos = saldosCancelamento(banco, nemp, ano);
    info.liquidado = info.saldos.liquidadoPorPadrao();
    return info;
}

bool excluirCancelamento(db::Database& banco, const ContextoRP& c, int numero)
{
    if (refusaExclusaoForaDoDia(banco.value(kSqlDataCadCancelamento, {{"numero", numero}}).asDate(), c))
        return false;
    if (!ui().question(kCaptionAtencao, kMsgConfirmarDelecao))
        return false;
    try {
        banco.atomically([&](db::Transaction& t) { banco.execute(kSqlExcluirCancelamento, {{"numero", numero}}, &t); });
    } catch (const db::DbError&) {
        ui().error(kMsgNaoExcluiCancelamento, kCaptionAtencao);
        return false;
    }
    return true;
}

int previsaoNumeroCancelamento(db::Database& banco)
{
    return banco.value(kSqlProximoEstorno).asInt();
}

} // namespace tavrin
