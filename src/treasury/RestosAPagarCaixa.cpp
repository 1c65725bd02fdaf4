#include "treasury/RestosAPagarCaixa.h"
#include "treasury/RegrasNotaFiscal.h"

#include "core/Contexto.h"
#include "core/ConversaoFontes2022.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "core/Mensagens.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Rotulos.h"
#include "kit/CampoRecusado.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/RegrasTesouraria.h"

namespace tavrin {

namespace {

// The texts the year's own liquidation shares with this one.
const QString kMsgInvalidas = kMsgInformacoesInvalidas;
const QString kMsgTipoDocumento = QStringLiteral("Informe o Tipo de Documento Fiscal.");
const QString kMsgChaveNFe44 = QStringLiteral("A Chave da NF-e deve conter 44 dígitos.");
const QString kMsgTipoPedeChave =
    QStringLiteral("Para este Tipo de Documento Fiscal é necessário informar a Chave da NF-e.");
const QString kMsgElementos30e52RP =
    QStringLiteral("Para os elementos de despesa 30 e 52 é necessário que o Tipo de Documento Fiscal seja 01 ou 02.");
const QString kMsgTipoNota = QStringLiteral("Informe o Tipo da Nota Fiscal.");
const QString kMsgParcelaExistente = QStringLiteral("Erro. Possivelmente você está tentando inserir uma parcela já "
                                                    "existente.");
const QString kMsgConfirmarDelecaoLiquidacao = QStringLiteral("Confirmar a Deleção?");

const QString kSqlEmpenho = QStringLiteral(R"(
select * from TBRESTOSAPG
 where NEMP = :nemp and ANO = :ano and ORGAO in (select CODIGO from TBORGAO where GRUPO_CONT = :grupo))");

// Taken first by every write on a commitment: the second workstation waits
// here and then reads what the first one stored.
const QString kSqlTravarEmpenho =
    QStringLiteral(R"(select NEMP from TBRESTOSAPG where NEMP = :nemp and ANO = :ano with lock)");

const QString kSqlSomaLiquidado =
    QStringLiteral(R"(select sum(VALOR) from TBLIQUIDACAO_RP where EMPENHO = :nemp and ANO = :ano)");
const QString kSqlCanceladoNaoProcessado =
    QStringLiteral(R"(select sum(VALOR) from TBCANCEL_RESTOS where NEMP = :nemp and ANO = :ano and LIQUIDADO = 'N')");
const QString kSqlCanceladoProcessado =
    QStringLiteral(R"(select sum(VALOR) from TBCANCEL_RESTOS where NEMP = :nemp and ANO = :ano and LIQUIDADO = 'S')");
const QString kSqlMaiorParcelaLiquidacao =
    QStringLiteral(R"(select max(PARCELA) from TBLIQUIDACAO_RP where EMPENHO = :nemp and ANO = :ano)");
const QString kSqlMaiorCodigoLiquidacao = QStringLiteral(R"(select max(CODIGO) from TBLIQUIDACAO_RP)");
const QString kSqlInserirLiquidacao = QStringLiteral(R"(
insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, DATANF, NUMERONF, SERIENF, MMAA, OPERADOR,
                             DATACAD, TIPO_NF, CHAVE_NFE, VALOR_NF)
values (:CODIGO, :PARCELA, :EMPENHO, :ANO, :DATA, :VALOR, :DATANF, :NUMERONF, :SERIENF, :MMAA, :OPERADOR, :DATACAD,
        :TIPO_NF, :CHAVE_NFE, :VALOR_NF))");
const QString kSqlAlterarLiquidacao = QStringLiteral(R"(
update TBLIQUIDACAO_RP set DATANF = :DATANF, NUMERONF = :NUMERONF, SERIENF = :SERIENF, TIPO_NF = :TIPO_NF,
       CHAVE_NFE = :CHAVE_NFE, VALOR_NF = :VALOR_NF, OPERADOR = :OPERADOR
 where CODIGO = :CODIGO)");

// Payments and reversals of a commitment, every month unless limited.
const QString kSqlMovimentos = QStringLiteral(R"(
select CODIGO, ID, PARCELA, TPLANCAMENTO, CODCONTA, CHAVE, VL_EMP, DATAMOV, TPPAGO, DETALHE_FT, CHEQUE, DOC_DEBAUT,
       VIBINSS, VIBIRRF, VIBRPPS, MMAA
  from TBCAIXA
 where NEMP_RP = :nemp and ANO_RP = :ano and RD = 2 and OE = 2
 order by PARCELA, TPLANCAMENTO)");
const QString kSqlCancelamentos =
    QStringLiteral(R"(select MMAA, VALOR, LIQUIDADO from TBCANCEL_RESTOS where NEMP = :nemp and ANO = :ano)");
const QString kSqlSomaDivisao = QStringLiteral(R"(
select sum(%1) from TBCAIXA
 where RD = 2 and OE = 2 and TPLANCAMENTO = :tpl and NEMP_RP = :nemp and ANO_RP = :ano)");

const QString kSqlParcelaExiste = QStringLiteral(R"(
select count(*) from TBCAIXA where NEMP_RP = :nemp and ANO_RP = :ano and PARCELA = :parcela and RD = 2 and OE = 2)");
const QString kSqlEstornoDaParcela = QStringLiteral(R"(
select count(*) from TBCAIXA
 where RD = 2 and OE = 2 and TPLANCAMENTO = 2 and NEMP_RP = :nemp and ANO_RP = :ano and PARCELA = :parcela)");
const QString kSqlParcelaPaga = QStringLiteral(R"(
select count(*) from TBCAIXA
 where ID = :id and RD = 2 and OE = 2 and TPLANCAMENTO = 1 and NEMP_RP = :nemp and ANO_RP = :ano and PARCELA = :parcela)");
const QString kSqlRetencoesDoPagamento = QStringLiteral(R"(
select ID, RD, OE, CHAVE, CODCONTA, VALOR, VL_EMP, TPPAGO, DETALHE_FT, FT_EXERCICIO, CODRECEITA, FORNECEDOR, DOC,
       TIPO_LAN_REC
  from TBCAIXA
 where CODIGO = :codigo and RD = 1 and TPLANCAMENTO = 1 and NEMP_RP = :nemp and ANO_RP = :ano
 order by OE, ID)");

const QString kSqlInserirCaixa = QStringLiteral(R"(
insert into TBCAIXA (ID, CODIGO, RD, OE, TPLANCAMENTO, NEMP_RP, ANO_RP, PARCELA, CODCONTA, CHAVE, TPPAGO, DETALHE_FT,
                     FT_EXERCICIO, VL_EMP, VALOR, VL_PG_RPP, VL_PG_RPNP, DC, RETENCAO, CODRECEITA, FORNECEDOR,
                     DATAMOV, DOC, HISTORICO, CHEQUE, DOC_DEBAUT, COMPLEMENTO, NUMERONF, SERIENF, DATANF, VIBINSS,
                     VIBIRRF, VIBRPPS, ESTORNO_ID, TIPO_LAN_REC, ORIGINALRETIFIC, COMPETENCIA_REF, MMAA, OPERADOR,
                     NOME_EMITENTE, DATACAD)
values (:ID, :CODIGO, :RD, :OE, :TPLANCAMENTO, :NEMP_RP, :ANO_RP, :PARCELA, :CODCONTA, :CHAVE, :TPPAGO, :DETALHE_FT,
        :FT_EXERCICIO, :VL_EMP, :VALOR, :VL_PG_RPP, :VL_PG_RPNP, :DC, :RETENCAO, :CODRECEITA, :FORNECEDOR,
        :DATAMOV, :DOC, :HISTORICO, :CHEQUE, :DOC_DEBAUT, :COMPLEMENTO, :NUMERONF, :SERIENF, :DATANF, :VIBINSS,
        :VIBIRRF, :VIBRPPS, :ESTORNO_ID, :TIPO_LAN_REC, :ORIGINALRETIFIC, :COMPETENCIA_REF, :MMAA, :OPERADOR,
        :NOME_EMITENTE, :DATACAD))");

// A row of the payment written with the rules of a cash row.
void inserirLinhaRP(db::Database& banco, db::Transaction& t, const db::Params& linha)
{
    if (const auto falha = regras::conferirLinhaCaixa(banco, &t, linha, ctx().GrupoTrabalho))
        throw RecusaCaixa(falha->mensagem);
    banco.execute(kSqlInserirCaixa, linha, &t);
}

QString zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}
db::Value textoOuNulo(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}
db::Value dataOuNula(const QDate& d)
{
    return d.isValid() ? db::Value(d) : db::Value();
}
db::Value opcional(const std::optional<Currency>& c)
{
    return c ? db::Value(*c) : db::Value();
}
std::optional<Currency> lerOpcional(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<Currency>(v.asCurrency());
}
db::Params chave(int nemp, const QString& ano)
{
    return {{"nemp", nemp}, {"ano", ano}};
}

void travarEmpenho(db::Database& banco, db::Transaction& t, int nemp, const QString& ano)
{
    db::Query q(banco, &t);
    q.setSql(kSqlTravarEmpenho);
    q.bind(chave(nemp, ano));
    q.open();
    if (q.isEmpty())
        throw RecusaCaixa(kMsgRPNaoCadastradoGrupo);
}

// "mmaaaa" as "aaaamm", so competências compare as text.
QString ordemCompetencia(const QString& mmaa)
{
    return mmaa.mid(2, 4) + mmaa.left(2);
}
} // namespace

// ---- the carried-over commitment

std::optional<EmpenhoRP> lerEmpenhoRP(db::Database& banco, int nemp, const QString& ano, int grupoTrabalho)
{
    db::Query q(banco);
    q.setSql(kSqlEmpenho);
    q.bind({{"nemp", nemp}, {"ano", ano}, {"grupo", grupoTrabalho}});
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto txt = [&](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
    auto val = [&](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
    EmpenhoRP e;
    e.NEMP = nemp;
    e.ANO = ano;
    e.DATA = q.field(QStringLiteral("DATA")).asDate();
    e.ORGAO = txt("ORGAO");
    e.FUNCAO = txt("FUNCAO");
    e.SUBFUNCAO = txt("SUBFUNCAO");
    e.PROGRAMA = txt("PROGRAMA");
    e.ACAO = txt("ACAO");
    e.NDESP = txt("NDESP");
    e.FONTE = txt("FONTE");
    e.SUBELEMENTO = txt("SUBELEMENTO");
    e.TPMETA = txt("TPMETA");
    e.FORNECEDOR = txt("FORNECEDOR");
    e.HISTORICO = txt("HISTORICO");
    e.VALOR_EMP = val("VALOR_EMP");
    e.VALOR_CANC_ANT = val("VALOR_CANC_ANT");
    e.VALOR_LIQ_ANT = val("VALOR_LIQ_ANT");
    e.VALOR_PG_ANT = val("VALOR_PG_ANT");
    e.VALOR_RP_P = val("VALOR_RP_P");
    e.VALOR_RP_NP = val("VALOR_RP_NP");
    return e;
}

// ---- liquidations

Currency saldoALiquidarRP(db::Database& banco, int nemp, const QString& ano, db::Transaction* t)
{
    db::Query q(banco, t);
    q.setSql(QStringLiteral("select VALOR_EMP, VALOR_CANC_ANT, VALOR_LIQ_ANT from TBRESTOSAPG where NEMP = :nemp and "
                            "ANO = :ano"));
    q.bind(chave(nemp, ano));
    q.open();
    if (q.isEmpty())
        return {};
    // This year's cancellations of the not-liquidated part are no longer
    // there to liquidate.
    return q.field(QStringLiteral("VALOR_EMP")).asCurrency() - q.field(QStringLiteral("VALOR_CANC_ANT")).asCurrency() -
           q.field(QStringLiteral("VALOR_LIQ_ANT")).asCurrency() -
           banco.value(kSqlSomaLiquidado, chave(nemp, ano), t).asCurrency() -
           banco.value(kSqlCanceladoNaoProcessado, chave(nemp, ano), t).asCurrency();
}

int proximaParcelaLiquidacaoRP(db::Database& banco, int nemp, const QString& ano, db::Transaction* t)
{
    return int(banco.value(kSqlMaiorParcelaLiquidacao, chave(nemp, ano), t).asInteger()) + 1;
}

LiquidacaoRP novaLiquidacaoRP(db::Database& banco, const EmpenhoRP& e)
{
    LiquidacaoRP l;
    l.EMPENHO = e.NEMP;
    l.ANO = e.ANO;
    l.PARCELA = proximaParcelaLiquidacaoRP(banco, e.NEMP, e.ANO);
    l.VALOR = saldoALiquidarRP(banco, e.NEMP, e.ANO);
    l.MMAA = ctx().CompetenciaAtual;
    l.DATACAD = QDate::currentDate();
    return l;
}

bool sairValorLiquidacaoRP(LiquidacaoRP& l, Currency saldo)
{
    if (l.VALOR <= saldo)
        return true;
    ui().warning(kMsgLiquidacaoRPSuperior + saldo.format(), kCaptionSistema);
    l.VALOR = saldo;
    return false;
}

QStringList checarDataLiquidacaoRP(const QDate& data, const QDate& dataEmpenho, const QString& competencia)
{
    QStringList erros;
    if (!data.isValid() || data.toString(u"MMyyyy") != competencia)
        erros << kMsgDataNaCompetenciaRP + competencia;
    if (data.isValid() && dataEmpenho.isValid() && dataEmpenho > data)
        erros << kMsgDataAntesEmpenhoRP;
    return erros;
}

namespace {

// The invoice date's tests in the order leaving the field runs them. An
// invoice after the liquidation, or of a year below the liquidation's (the
// competência's while it has no date) minus five, is refused: its message,
// DATANF emptied, false. An earlier month than the competência only warns,
// and only when `avisarMes` (the save does not repeat the warning; `avisou`
// tells that it was shown).
bool conferirDataNotaRP(LiquidacaoRP& l, const QString& competencia, bool avisarMes, bool* avisou = nullptr)
{
    if (!l.DATANF.isValid())
        return true;
    const db::Params datas = {{QStringLiteral("DATA"), l.DATA.isValid() ? db::Value(l.DATA) : db::Value::null()},
                              {QStringLiteral("DATANF"), l.DATANF}};
    const regras::LinhaRegra linha(datas);
    if (const auto f = regras::notaFiscalAposLiquidacao(linha)) {
        ui().warning(f->mensagem, kCaptionSistema);
        l.DATANF = {};
        return false;
    }
    // An earlier month only warns; the five-year limit is still tested, or
    // an invoice far in the past would stay.
    if (avisarMes && l.DATANF.toString(u"yyyyMM") < ordemCompetencia(competencia)) {
        ui().warning(kMsgNotaAntesCompetenciaRP, kCaptionSistema);
        if (avisou)
            *avisou = true;
    }
    if (const auto f = regras::notaFiscalAnoMinimo(linha, competencia.mid(2, 4).toInt())) {
        ui().error(f->mensagem);
        l.DATANF = {};
        return false;
    }
    return true;
}

} // namespace

bool sairDataNotaRP(LiquidacaoRP& l, const QString& competencia)
{
    bool avisou = false;
    return conferirDataNotaRP(l, competencia, true, &avisou) && !avisou;
}

QString checarChaveNFeRP(LiquidacaoRP& l, const QString& fornecedor, const QString& tituloEstado)
{
    return checarEmitenteChaveNFe(l.CHAVE_NFE, l.TIPO_NF, fornecedor, tituloEstado, kCredorDeRestos);
}

bool validarLiquidacaoRP(const LiquidacaoRP& l, const EmpenhoRP& e, bool inclusao, Currency saldo,
                         const QString& tituloEstado, const QString& competencia)
{
    bool ok = true;
    // What leaving the dates and the key tests, again for values that
    // reached the save without their field being left (or left unchanged
    // after a refusal). A stored parcel keeps its date: only a new one's is
    // tested.
    if (inclusao && l.DATA.isValid()) {
        for (const QString& erro : checarDataLiquidacaoRP(l.DATA, e.DATA, competencia)) {
            ui().error(erro);
            ok = false;
        }
    }
    LiquidacaoRP conferida = l;
    if (!conferirDataNotaRP(conferida, competencia, false))
        ok = false;
    const QString elemento = e.NDESP.mid(4, 2);
    if (ExigeNotaFiscal(elemento, e.SUBELEMENTO) && e.TPMETA != u"8" &&
        (l.NUMERONF.trimmed().size() < 2 || !l.DATANF.isValid() || l.SERIENF.trimmed().isEmpty() ||
         !(l.VALOR_NF > Currency()))) {
        ui().error(kMsgNotaObrigatoriaRP, kCaptionAtencao);
        ok = false;
    }
    if (inclusao && l.VALOR > saldo) {
        ui().warning(kMsgLiquidacaoRPSuperior + saldo.format(), kCaptionSistema);
        ok = false;
    }
    if (l.TIPO_NF <= 0) {
        ui().warning(kMsgTipoDocumento, kCaptionSistema);
        ok = false;
    }
    if (!l.CHAVE_NFE.isEmpty() && l.CHAVE_NFE.size() != 44) {
        ui().warning(kMsgChaveNFe44, kCaptionSistema);
        ok = false;
    }
    if (const QString m = checarChaveNFeRP(conferida, e.FORNECEDOR, tituloEstado); !m.isEmpty()) {
        ui().error(m);
        ok = false;
    }
    if (estadoParaiba(tituloEstado)) {
        if (l.TIPO_NF == 0 && !l.NUMERONF.isEmpty()) {
            ui().error(kMsgTipoDocumento);
            ok = false;
        }
        if ((l.TIPO_NF == 1 || l.TIPO_NF == 2) && l.CHAVE_NFE.size() != 44) {
            ui().error(kMsgTipoPedeChave);
            ok = false;
        }
        if (elemento == u"52" || (elemento == u"30" && e.TPMETA != u"8")) {
            if (e.SUBELEMENTO != u"098" && l.TIPO_NF != 1 && l.TIPO_NF != 2) {
                ui().error(kMsgElementos30e52RP);
                ok = false;
            } else if (e.SUBELEMENTO == u"098" && l.TIPO_NF != 3 && l.TIPO_NF != 6 && l.TIPO_NF != 7 &&
                       l.TIPO_NF != 8) {
                ui().error(kMsgSubelemento098 + e.SUBELEMENTO +
                           QStringLiteral(" é necessário que o Tipo de Documento Fiscal seja 03, 06, 07 ou 08."));
                ok = false;
            }
        }
    }
    if (estadoRioGrandeDoNorte(tituloEstado) && !l.NUMERONF.isEmpty() && l.TIPO_NF == 38) {
        ui().warning(kMsgTipoNota, kCaptionSistema);
        ok = false;
    }
    if (!ok || !(l.VALOR > Currency()) || !l.DATA.isValid() || (!inclusao && l.PARCELA <= 0)) {
        ui().warning(kMsgInvalidas, kCaptionSistema);
        return false;
    }
    return true;
}

bool gravarLiquidacaoRP(db::Database& banco, LiquidacaoRP& l, const EmpenhoRP& e, bool inclusao,
                        const std::function<void(db::Transaction&)>& antesDeInserir)
{
    if (!inclusao) {
        try {
            banco.atomically([&](db::Transaction& t) {
                banco.execute(kSqlAlterarLiquidacao,
                              {{"DATANF", dataOuNula(l.DATANF)},
                               {"NUMERONF", textoOuNulo(l.NUMERONF)},
                               {"SERIENF", textoOuNulo(l.SERIENF)},
                               {"TIPO_NF", l.TIPO_NF ? db::Value(l.TIPO_NF) : db::Value()},
                               {"CHAVE_NFE", textoOuNulo(l.CHAVE_NFE)},
                               {"VALOR_NF", l.VALOR_NF},
                               {"OPERADOR", ctx().CpfOperador},
                               {"CODIGO", l.CODIGO}},
                              &t);
            });
            return true;
        } catch (const db::DbError&) {
            ui().error(kMsgParcelaExistente);
            return false;
        }
    }
    for (int tentativa = 1;; ++tentativa) {
        try {
            executarSerializadoCaixa(banco, [&](db::Transaction& t) {
                travarEmpenho(banco, t, e.NEMP, e.ANO);
                const Currency saldo = saldoALiquidarRP(banco, e.NEMP, e.ANO, &t);
                if (l.VALOR > saldo)
                    throw RecusaCaixa(kMsgLiquidacaoRPSuperior + saldo.format());
                l.PARCELA = proximaParcelaLiquidacaoRP(banco, e.NEMP, e.ANO, &t);
                l.CODIGO = int(banco.value(kSqlMaiorCodigoLiquidacao, {}, &t).asInteger()) + 1;
                l.EMPENHO = e.NEMP;
                l.ANO = e.ANO;
                l.MMAA = ctx().CompetenciaAtual;
                l.DATACAD = QDate::currentDate();
                if (antesDeInserir)
                    antesDeInserir(t);
                banco.execute(kSqlInserirLiquidacao,
                              {{"CODIGO", l.CODIGO},
                               {"PARCELA", l.PARCELA},
                               {"EMPENHO", l.EMPENHO},
                               {"ANO", l.ANO},
                               {"DATA", l.DATA},
                               {"VALOR", l.VALOR},
                               {"DATANF", dataOuNula(l.DATANF)},
                               {"NUMERONF", textoOuNulo(l.NUMERONF)},
                               {"SERIENF", textoOuNulo(l.SERIENF)},
                               {"MMAA", l.MMAA},
                               {"OPERADOR", ctx().CpfOperador},
                               {"DATACAD", l.DATACAD},
                               {"TIPO_NF", l.TIPO_NF ? db::Value(l.TIPO_NF) : db::Value()},
                               {"CHAVE_NFE", textoOuNulo(l.CHAVE_NFE)},
                               {"VALOR_NF", l.VALOR_NF}},
                              &t);
            });
            return true;
        } catch (const RecusaCaixa& r) {
            ui().warning(r.texto(), kCaptionSistema);
            return false;
        } catch (const db::DbError& erro) {
            // A CODIGO taken meanwhile by a liquidation of another
            // commitment is taken again; anything else is the save error.
            const bool duplicado = erro.hasCode(db::DbError::kUniqueKey) || erro.hasCode(db::DbError::kNoDuplicate);
            if (!duplicado || tentativa >= 5) {
                ui().error(kMsgErroParcelaLiquidacaoRP);
                return false;
            }
        }
    }
}

bool excluirLiquidacaoRP(db::Database& banco, int codigo, const QString& dataSessao, int grupoTrabalho)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select EMPENHO, ANO, VALOR, DATACAD from TBLIQUIDACAO_RP where CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.isEmpty())
        return false;
    const int nemp = int(q.field(QStringLiteral("EMPENHO")).asInteger());
    const QString ano = q.field(QStringLiteral("ANO")).asString();
    const QString recusaData = checarExclusaoData(q.field(QStringLiteral("DATACAD")).asDate(), dataSessao);
    if (!recusaData.isEmpty()) {
        ui().error(recusaData);
        return false;
    }
    if (!lerEmpenhoRP(banco, nemp, ano, grupoTrabalho)) {
        ui().info(kMsgSemPermissaoExcluir);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecaoLiquidacao))
        return false;
    try {
        executarSerializadoCaixa(banco, [&](db::Transaction& t) {
            travarEmpenho(banco, t, nemp, ano);
            const auto e = lerEmpenhoRP(banco, nemp, ano, grupoTrabalho);
            if (!e)
                throw RecusaCaixa(kMsgRPNaoCadastradoGrupo);
            Currency pago = e->VALOR_PG_ANT;
            db::Query m(banco, &t);
            m.setSql(kSqlMovimentos);
            m.bind(chave(nemp, ano));
            m.open();
            for (m.first(); !m.eof(); m.next()) {
                const Currency v = m.field(QStringLiteral("VL_EMP")).asCurrency();
                pago += m.field(QStringLiteral("TPLANCAMENTO")).asInteger() == 1 ? v : -v;
            }
            const Currency valor =
                banco.value(QStringLiteral("select VALOR from TBLIQUIDACAO_RP where CODIGO = :c"), {{"c", codigo}}, &t)
                    .asCurrency();
            const Currency liquidado =
                e->VALOR_LIQ_ANT + banco.value(kSqlSomaLiquidado, chave(nemp, ano), &t).asCurrency() - valor;
            // What was cancelled from the liquidated part is gone from it as
            // a payment is.
            const Currency cancelado = banco.value(kSqlCanceladoProcessado, chave(nemp, ano), &t).asCurrency();
            if (pago + cancelado > liquidado)
                throw RecusaCaixa(kMsgExcluirLiquidacaoRPPago);
            banco.execute(QStringLiteral("delete from TBLIQUIDACAO_RP where CODIGO = :c"), {{"c", codigo}}, &t);
        });
        return true;
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto(), kCaptionAtencao);
    } catch (const db::DbError&) {
        ui().error(kMsgExcluirLiquidacaoRPErro, kCaptionAtencao);
    }
    return false;
}

// ---- payments and reversals

Currency SituacaoRP::valorPadrao() const
{
    Currency v = saldoAPagar(false);
    for (const Currency limite : {liquidadoAPagar(), empenho.inscrito() - canceladoAno - pagoAno,
                                  valorLiquidado - canceladoProcessadoAno - pagoAno})
        if (limite < v)
            v = limite;
    return v;
}

SituacaoRP situacaoRP(db::Database& banco, int nemp, const QString& ano, const QString& competencia, int grupoTrabalho,
                      db::Transaction* t)
{
    SituacaoRP s;
    db::Query e(banco, t);
    e.setSql(kSqlEmpenho);
    e.bind({{"nemp", nemp}, {"ano", ano}, {"grupo", grupoTrabalho}});
    e.open();
    if (e.isEmpty())
        return s;
    s.encontrado = true;
    s.empenho = *lerEmpenhoRP(banco, nemp, ano, grupoTrabalho);
    const QString ate = competencia.isEmpty() ? QString() : ordemCompetencia(competencia);
    db::Query m(banco, t);
    m.setSql(kSqlMovimentos);
    m.bind(chave(nemp, ano));
    m.open();
    for (m.first(); !m.eof(); m.next()) {
        MovimentoRP mv;
        mv.posterior = !ate.isEmpty() && ordemCompetencia(m.field(QStringLiteral("MMAA")).asString()) > ate;
        mv.CODIGO = int(m.field(QStringLiteral("CODIGO")).asInteger());
        mv.ID = int(m.field(QStringLiteral("ID")).asInteger());
        mv.PARCELA = int(m.field(QStringLiteral("PARCELA")).asInteger());
        mv.TPLANCAMENTO = int(m.field(QStringLiteral("TPLANCAMENTO")).asInteger());
        mv.CODCONTA = int(m.field(QStringLiteral("CODCONTA")).asInteger());
        mv.CHAVE = int(m.field(QStringLiteral("CHAVE")).asInteger());
        mv.VL_EMP = m.field(QStringLiteral("VL_EMP")).asCurrency();
        mv.DATAMOV = m.field(QStringLiteral("DATAMOV")).asDate();
        mv.TPPAGO = m.field(QStringLiteral("TPPAGO")).asString().trimmed();
        mv.DETALHE_FT = m.field(QStringLiteral("DETALHE_FT")).asString().trimmed();
        mv.CHEQUE = m.field(QStringLiteral("CHEQUE")).asString().trimmed();
        mv.DOC_DEBAUT = m.field(QStringLiteral("DOC_DEBAUT")).asString().trimmed();
        mv.VIBINSS = lerOpcional(m.field(QStringLiteral("VIBINSS")));
        mv.VIBIRRF = lerOpcional(m.field(QStringLiteral("VIBIRRF")));
        mv.VIBRPPS = lerOpcional(m.field(QStringLiteral("VIBRPPS")));
        if (!mv.posterior)
            (mv.TPLANCAMENTO == 1 ? s.totalPago : s.totalEstornado) += mv.VL_EMP;
        s.pagoAno += mv.TPLANCAMENTO == 1 ? mv.VL_EMP : -mv.VL_EMP;
        s.ultimaParcela = std::max(s.ultimaParcela, mv.PARCELA);
        s.movimentos.push_back(mv);
    }
    db::Query c(banco, t);
    c.setSql(kSqlCancelamentos);
    c.bind(chave(nemp, ano));
    c.open();
    for (c.first(); !c.eof(); c.next()) {
        const Currency v = c.field(QStringLiteral("VALOR")).asCurrency();
        const bool processado = c.field(QStringLiteral("LIQUIDADO")).asString().trimmed() == u"S";
        s.canceladoAno += v;
        if (processado)
            s.canceladoProcessadoAno += v;
        if (ate.isEmpty() || ordemCompetencia(c.field(QStringLiteral("MMAA")).asString()) <= ate) {
            s.totalCancelado += v;
            if (processado)
                s.canceladoProcessado += v;
        }
    }
    s.valorLiquidado = s.empenho.VALOR_LIQ_ANT - s.empenho.VALOR_PG_ANT +
                       banco.value(kSqlSomaLiquidado, chave(nemp, ano), t).asCurrency();
    return s;
}

DivisaoRP dividirPagamentoRP(db::Database& banco, int nemp, const QString& ano, Currency valor, bool estorno,
                             db::Transaction* t)
{
    auto soma = [&](const char* coluna, int tpl) {
        return banco.value(kSqlSomaDivisao.arg(QLatin1String(coluna)), {{"tpl", tpl}, {"nemp", nemp}, {"ano", ano}}, t)
            .asCurrency();
    };
    DivisaoRP d;
    if (!estorno) {
        Currency liqAnt, pgAnt;
        db::Query q(banco, t);
        q.setSql(
            QStringLiteral("select VALOR_LIQ_ANT, VALOR_PG_ANT from TBRESTOSAPG where NEMP = :nemp and ANO = :ano"));
        q.bind(chave(nemp, ano));
        q.open();
        if (!q.isEmpty()) {
            liqAnt = q.field(QStringLiteral("VALOR_LIQ_ANT")).asCurrency();
            pgAnt = q.field(QStringLiteral("VALOR_PG_ANT")).asCurrency();
        }
        // The processed balance is paid first; what was cancelled from it
        // this year is no longer there.
        const Currency p = liqAnt - pgAnt - banco.value(kSqlCanceladoProcessado, chave(nemp, ano), t).asCurrency() -
                           (soma("VL_PG_RPP", 1) - soma("VL_PG_RPP", 2));
        if (p > Currency() && p >= valor)
            d.processado = valor;
        else if (p > Currency()) {
            d.processado = p;
            d.naoProcessado = valor - p;
        } else
            d.naoProcessado = valor;
    } else {
        // A reversal gives back the not-processed part first.
        const Currency q = soma("VL_PG_RPNP", 1) - soma("VL_PG_RPNP", 2);
        if (q > Currency() && q >= valor)
            d.naoProcessado = valor;
        else if (q > Currency()) {
            d.processado = valor - q;
            d.naoProcessado = q;
        } else
            d.processado = valor;
    }
    return d;
}

QStringList fontesPagamentoRP(db::Database& banco, int conta, const QString& fonteEmpenho, int exercicio,
                              bool alteracao)
{
    bool numero = false;
    const int antiga = fonteEmpenho.trimmed().toInt(&numero);
    const QString convertida = exercicio >= 2022 && numero ? fonte2022(antiga) : QString();
    if (convertida.isEmpty() || !estadoParaiba(ctx().TituloEstado))
        return fontesDaConta(banco, conta, fonteEmpenho, alteracao);
    QStringList fontes = fontesDaConta(banco, conta, convertida, alteracao);
    for (const QString& f : fontesDaConta(banco, conta, fonteEmpenho, alteracao))
        if (!fontes.contains(f))
            fontes << f;
    return fontes;
}

QString recusaFontePagamentoRP(db::Database& banco, int conta, const QString& fonte)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select TPPAGO from TBTPPAGO where ATIVA = 'S' and PCONTAS = :conta order by TPPAGO"));
    q.bind(QStringLiteral("conta"), conta);
    q.open();
    QStringList daConta;
    for (const auto& r : q.rows())
        daConta << r[0].asString().trimmed();
    if (daConta.contains(fonte.trimmed()))
        return {};
    return QStringLiteral("A Fonte de Recurso ") + fonte.trimmed() + QStringLiteral(" não pertence à Conta Bancária ") +
           QString::number(conta) +
           (daConta.isEmpty()
                ? QStringLiteral(" (a conta não tem fonte de recurso ativa).")
                : QStringLiteral(" (fontes da conta: ") + daConta.join(QStringLiteral(", ")) + QStringLiteral(")."));
}

QString recusaContaRP(db::Database& banco, int chave, const QString& anoRP)
{
    const auto nome = [](const db::Value& codigo, const db::Value& descricao) {
        return zeros(codigo.asInteger(), 5) + QStringLiteral(" - ") + descricao.asString().trimmed();
    };
    db::Query conta(banco);
    conta.setSql(QStringLiteral("select CODIGO, DESCRICAO, EXTRAORC, ANO_RP from TBPCONTAS where CODIGO = :chave"));
    conta.bind(QStringLiteral("chave"), chave);
    conta.open();
    QString recusa;
    if (conta.isEmpty()) {
        recusa = kMsgContaRPNaoCadastrada.arg(zeros(chave, 5));
    } else {
        const QString descrita = nome(conta.field(QStringLiteral("CODIGO")), conta.field(QStringLiteral("DESCRICAO")));
        const int extra = conta.field(QStringLiteral("EXTRAORC")).asInt();
        const QString ano = conta.field(QStringLiteral("ANO_RP")).asString().trimmed();
        if (extra != 4 && extra != 5)
            recusa = kMsgContaRPNaoRestos.arg(descrita);
        else if (ano != anoRP.trimmed())
            recusa = kMsgContaRPOutroAno.arg(descrita, anoRP.trimmed(), ano);
    }
    if (recusa.isEmpty())
        return {};
    db::Query doAno(banco);
    doAno.setSql(QStringLiteral("select CODIGO, DESCRICAO from TBPCONTAS where EXTRAORC in (4, 5) and ANO_RP = :ano "
                                "order by CODIGO"));
    doAno.bind(QStringLiteral("ano"), anoRP.trimmed());
    doAno.open();
    QStringList contas;
    for (const auto& r : doAno.rows())
        contas << nome(r[0], r[1]);
    return recusa + u'\r' +
           (contas.isEmpty() ? kMsgSemContaRPDoAno.arg(anoRP.trimmed())
                             : kMsgContasRPDoAno.arg(anoRP.trimmed(), contas.join(QStringLiteral(", "))));
}

QString docPagamentoRP(int nemp, const QString& ano, int parcela)
{
    return QStringLiteral("RP: ") + ano + QLatin1Char('-') + zeros(nemp, 7) + QLatin1Char('-') + zeros(parcela, 2);
}

QString historicoPagamentoRP(int nemp, const QString& ano)
{
    return QStringLiteral("VALOR DO PAGAMENTO DO RESTOS A PAGAR DE Nº ") + zeros(nemp, 7) +
           QStringLiteral(" DO ANO DE ") + ano;
}

QString historicoEstornoRP(int nemp, const QString& ano)
{
    return QStringLiteral("ESTORNO DE PAGAMENTO DO RESTOS A PAGAR DE Nº ") + zeros(nemp, 7) +
           QStringLiteral(" DO ANO DE ") + ano + QStringLiteral(" PELO MOTIVO DE ");
}

ResultadoBrutoRP sairBrutoRP(PagamentoRP& p, SituacaoRP& s, const std::function<void()>& liquidar)
{
    bool conferido = true;
    if (!(p.VL_EMP > Currency())) {
        ui().showMessage(kMsgValorDeveSerPositivo);
        conferido = false;
    }
    const Currency saldo = s.saldoAPagar(false);
    if (p.VL_EMP <= saldo) {
        p.VALOR = p.VL_EMP;
        if (s.liquidadoAPagar() < p.VL_EMP) {
            if (!ui().question(kCaptionSistema, kMsgLiquidarAgora))
                return ResultadoBrutoRP::Cancelar;
            if (liquidar)
                liquidar();
            return ResultadoBrutoRP::Refazer;
        }
        return conferido ? ResultadoBrutoRP::Aceito : ResultadoBrutoRP::Refazer;
    }
    ui().warning(kMsgParcelaMaiorSaldoRP);
    p.VL_EMP = saldo;
    p.VALOR = saldo;
    return saldo > Currency() ? ResultadoBrutoRP::Refazer : ResultadoBrutoRP::Cancelar;
}

ResultadoBrutoRP conferirBrutoNaGravacaoRP(PagamentoRP& p, SituacaoRP& s, const std::function<void()>& liquidar)
{
    const Currency bruto = p.VL_EMP;
    const Currency liquido = p.VALOR;
    const ResultadoBrutoRP r = sairBrutoRP(p, s, liquidar);
    if (p.VL_EMP == bruto)
        p.VALOR = liquido;
    return r;
}

bool sairParcelaEstornoRP(PagamentoRP& p, const SituacaoRP& s)
{
    const MovimentoRP* pago = nullptr;
    bool estornada = false;
    for (const MovimentoRP& m : s.movimentos)
        if (m.PARCELA == p.PARCELA && !m.posterior) {
            if (m.TPLANCAMENTO == 1)
                pago = &m;
            else
                estornada = true;
        }
    p.DOC = docPagamentoRP(p.NEMP_RP, p.ANO_RP, p.PARCELA);
    if (estornada || !pago) {
        ui().showMessage(estornada ? kMsgParcelaJaEstornada : kMsgParcelaNaoLocalizadaRP);
        p.CODCONTA = 0;
        p.CHAVE = 0;
        p.TPPAGO.clear();
        p.CHEQUE.clear();
        p.DOC_DEBAUT.clear();
        p.VL_EMP = {};
        p.VALOR = {};
        return false;
    }
    p.CODCONTA = pago->CODCONTA;
    p.TPPAGO = pago->TPPAGO;
    p.DETALHE_FT = pago->DETALHE_FT;
    p.CHAVE = pago->CHAVE;
    p.CHEQUE = pago->CHEQUE;
    p.DOC_DEBAUT = pago->DOC_DEBAUT;
    p.VL_EMP = pago->VL_EMP;
    p.VALOR = pago->VL_EMP;
    p.DATAMOV = pago->DATAMOV;
    p.dataPagamento = pago->DATAMOV;
    p.ESTORNO_ID = pago->ID;
    p.VIBINSS = pago->VIBINSS;
    p.VIBIRRF = pago->VIBIRRF;
    p.VIBRPPS = pago->VIBRPPS;
    p.codigoPagamento = pago->CODIGO;
    const Currency saldo = s.saldoAPagar(true);
    if (p.VL_EMP > saldo) {
        if (saldo > Currency()) {
            ui().showMessage(kMsgEstornoMaiorPago);
            p.VL_EMP = saldo;
            p.VALOR = saldo;
        } else {
            ui().showMessage(kMsgEstornoZero);
            return false;
        }
    }
    return true;
}

const std::vector<CampoPagamentoRP>& camposPagamentoRP()
{
    static const std::vector<CampoPagamentoRP> campos = {
        {QStringLiteral("NEMP_RP"), QStringLiteral("Nº Empenho")},
        {QStringLiteral("ANO_RP"), QStringLiteral("Ano do Empenho")},
        {QStringLiteral("PARCELA"), QStringLiteral("Nº Parcela")},
        {QStringLiteral("FORNECEDOR"), QStringLiteral("Contribuinte*")},
        {QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento")},
        {QStringLiteral("CODCONTA"), QStringLiteral("Conta*")},
        {QStringLiteral("DOC"), QStringLiteral("Documento")},
        {QStringLiteral("TPPAGO"), QStringLiteral("FT Recurso*")},
        {QStringLiteral("DETALHE_FT"), QStringLiteral("Detalhe FT*")},
        {QStringLiteral("CHAVE"), QStringLiteral("Conta RP*")},
        {QStringLiteral("FT_EXERCICIO"), QStringLiteral("Tipo da Fonte de Recurso")},
        {QStringLiteral("VL_EMP"), QStringLiteral("Valor Bruto R$*")},
        {QStringLiteral("VALOR"), QStringLiteral("Valor Liquido R$*")},
        {QStringLiteral("DATAMOV"), QStringLiteral("Data*")},
        {QStringLiteral("DOC_DEBAUT"), QStringLiteral("Deb. Automatico*")},
        {QStringLiteral("CHEQUE"), QStringLiteral("Cheque*")},
        {QStringLiteral("NUMERONF"), QStringLiteral("Número NF")},
        {QStringLiteral("SERIENF"), QStringLiteral("Série da NF")},
        {QStringLiteral("DATANF"), QStringLiteral("Data da NF")},
        {QStringLiteral("HISTORICO"), QStringLiteral("Histórico*")},
    };
    return campos;
}

QString legendaPagamentoRP(const QString& coluna)
{
    for (const CampoPagamentoRP& c : camposPagamentoRP())
        if (c.coluna == coluna)
            return c.legenda;
    return {};
}

QString campoVazioPagamentoRP(const PagamentoRP& p)
{
    const std::pair<const char*, bool> preenchidos[] = {
        {"NEMP_RP", p.NEMP_RP > 0},
        {"ANO_RP", p.ANO_RP.size() == 4},
        {"PARCELA", p.PARCELA > 0},
        {"FORNECEDOR", !p.FORNECEDOR.isEmpty()},
        {"CODCONTA", p.CODCONTA > 0},
        {"TPPAGO", !p.TPPAGO.isEmpty()},
        {"DETALHE_FT", !p.DETALHE_FT.isEmpty()},
        {"CHAVE", p.CHAVE > 0},
        {"FT_EXERCICIO", p.FT_EXERCICIO > 0},
        {"VL_EMP", p.VL_EMP > Currency()},
        {"VALOR", p.VALOR <= p.VL_EMP},
        {"DATAMOV", p.DATAMOV.isValid()},
        {"DOC_DEBAUT", !p.DOC_DEBAUT.isEmpty() || !p.CHEQUE.isEmpty()},
        {"HISTORICO", p.HISTORICO.trimmed().size() > 5},
    };
    for (const auto& [coluna, preenchido] : preenchidos)
        if (!preenchido)
            return QString::fromLatin1(coluna);
    return {};
}

bool validarPagamentoRP(const PagamentoRP& p, const SituacaoRP& s, bool valorConferido, bool inclusao,
                        QString* campoRecusado)
{
    const bool estorno = p.TPLANCAMENTO == 2;
    bool ok = true;
    // The amounts are tested when a movement is included; an alteration
    // keeps them and is only checked for the required content.
    if (inclusao && !estorno && s.liquidadoAPagar() < p.VL_EMP) {
        ui().error(kMsgPagamentosMaiorLiquidado, kCaptionAtencao);
        ok = false;
    }
    if (inclusao && !estorno && !valorConferido) {
        ui().error(kMsgLiquidacaoNaoValidada, kCaptionAtencao);
        ok = false;
    }
    if (inclusao && p.VL_EMP > s.saldoAPagar(estorno)) {
        ui().error(kMsgParcelaMaiorSaldo, kCaptionAtencao);
        ok = false;
    }
    QString vazio = campoVazioPagamentoRP(p);
    if (vazio.isEmpty() && !ok)
        vazio = QStringLiteral("VL_EMP");
    if (!vazio.isEmpty()) {
        ui().showMessage(msgCampoRecusado(legendaPagamentoRP(vazio), kMsgCamposObrigatoriosRP));
        if (campoRecusado)
            *campoRecusado = vazio;
        return false;
    }
    if (inclusao && estorno && p.VL_EMP > p.VALOR) {
        ui().showMessage(kMsgEstornoComRetencao);
        return false;
    }
    return true;
}

namespace {

db::Params linhaBase(const PagamentoRP& p, int id, int codigo)
{
    return {{"ID", id},
            {"CODIGO", codigo},
            {"RD", 2},
            {"OE", 2},
            {"TPLANCAMENTO", p.TPLANCAMENTO},
            {"NEMP_RP", p.NEMP_RP},
            {"ANO_RP", p.ANO_RP},
            {"PARCELA", p.PARCELA},
            {"CODCONTA", p.CODCONTA},
            {"CHAVE", p.CHAVE},
            {"TPPAGO", p.TPPAGO},
            {"DETALHE_FT", p.DETALHE_FT},
            {"FT_EXERCICIO", p.FT_EXERCICIO},
            {"VL_EMP", p.VL_EMP},
            {"VALOR", p.VALOR},
            {"VL_PG_RPP", db::Value()},
            {"VL_PG_RPNP", db::Value()},
            {"DC", QStringLiteral("-")},
            {"RETENCAO", QStringLiteral("N")},
            {"CODRECEITA", db::Value()},
            {"FORNECEDOR", p.FORNECEDOR},
            {"DATAMOV", p.DATAMOV},
            {"DOC", p.DOC},
            {"HISTORICO", p.HISTORICO},
            {"CHEQUE", textoOuNulo(p.CHEQUE)},
            {"DOC_DEBAUT", textoOuNulo(p.DOC_DEBAUT)},
            {"COMPLEMENTO", textoOuNulo(p.COMPLEMENTO)},
            {"NUMERONF", textoOuNulo(p.NUMERONF)},
            {"SERIENF", textoOuNulo(p.SERIENF)},
            {"DATANF", dataOuNula(p.DATANF)},
            {"VIBINSS", opcional(p.VIBINSS)},
            {"VIBIRRF", opcional(p.VIBIRRF)},
            {"VIBRPPS", opcional(p.VIBRPPS)},
            {"ESTORNO_ID", p.TPLANCAMENTO == 2 && p.ESTORNO_ID ? db::Value(p.ESTORNO_ID) : db::Value()},
            {"TIPO_LAN_REC", db::Value()},
            {"ORIGINALRETIFIC", db::Value()},
            {"COMPETENCIA_REF", db::Value()},
            {"MMAA", ctx().CompetenciaAtual},
            {"OPERADOR", ctx().CpfOperador},
            {"NOME_EMITENTE", ctx().NomeOperador.left(15)},
            {"DATACAD", QDate::currentDate()}};
}

void definir(db::Params& l, const char* nome, const db::Value& v)
{
    definirCampoCaixa(l, QString::fromLatin1(nome), v);
}

} // namespace

std::optional<int> gravarPagamentoRP(db::Database& banco, PagamentoRP& p, const std::vector<LinhaRetencao>& retencoes,
                                     const std::function<void(int)>& aposLinha)
{
    const bool estorno = p.TPLANCAMENTO == 2;
    int codigo = 0;
    int retencoesEstornadas = 0;
    try {
        executarSerializadoCaixa(banco, [&](db::Transaction& t) {
            travarEmpenho(banco, t, p.NEMP_RP, p.ANO_RP);
            codigo = proximoCodigoCaixa(banco, t);
            retencoesEstornadas = 0;
            // The balances of every month, read under the lock.
            const SituacaoRP s = situacaoRP(banco, p.NEMP_RP, p.ANO_RP, {}, ctx().GrupoTrabalho, &t);
            if (!s.encontrado)
                throw RecusaCaixa(kMsgRPNaoCadastradoGrupo);
            if (!estorno) {
                if (banco.value(kSqlParcelaExiste, {{"nemp", p.NEMP_RP}, {"ano", p.ANO_RP}, {"parcela", p.PARCELA}}, &t)
                        .asInteger() > 0)
                    throw RecusaCaixa(kMsgParcelaJaCadastrada);
                if (s.liquidadoAPagar() < p.VL_EMP)
                    throw RecusaCaixa(kMsgPagamentosMaiorLiquidado);
            } else if (banco
                           .value(kSqlEstornoDaParcela,
                                  {{"nemp", p.NEMP_RP}, {"ano", p.ANO_RP}, {"parcela", p.PARCELA}}, &t)
                           .asInteger() > 0)
                throw RecusaCaixa(kMsgParcelaJaEstornada);
            else if (estorno &&
                     banco.value(kSqlParcelaPaga,
                                 {{"id", p.ESTORNO_ID}, {"nemp", p.NEMP_RP}, {"ano", p.ANO_RP}, {"parcela", p.PARCELA}},
                                 &t)
                             .asInteger() == 0)
                // Deleted by another workstation since it was chosen.
                throw RecusaCaixa(kMsgParcelaNaoLocalizadaRP);
            if (p.VL_EMP > s.saldoAPagar(estorno))
                throw RecusaCaixa(kMsgParcelaMaiorSaldo);

            const DivisaoRP d = dividirPagamentoRP(banco, p.NEMP_RP, p.ANO_RP, p.VL_EMP, estorno, &t);
            db::Params linha = linhaBase(p, int(banco.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t)), codigo);
            definir(linha, "VL_PG_RPP", d.processado);
            definir(linha, "VL_PG_RPNP", d.naoProcessado);
            inserirLinhaRP(banco, t, linha);
            int n = 1;
            if (aposLinha)
                aposLinha(n);

            if (!estorno) {
                for (const LinhaRetencao& r : retencoes) {
                    if (r.valor.isZero() || r.codigo.trimmed().isEmpty())
                        continue;
                    db::Params ret = linhaBase(p, int(banco.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t)), codigo);
                    const bool orcamentaria = r.tipo.startsWith(QLatin1String("R.O."));
                    const int conta = r.codigo.trimmed().toInt();
                    definir(ret, "RD", 1);
                    definir(ret, "OE", orcamentaria ? 1 : 2);
                    definir(ret, "CHAVE", conta);
                    definir(ret, "VALOR", r.valor);
                    definir(ret, "DC", QStringLiteral("+"));
                    definir(ret, "RETENCAO", QStringLiteral("S"));
                    definir(ret, "TIPO_LAN_REC", 1);
                    definir(ret, "COMPETENCIA_REF", ctx().CompetenciaAtual);
                    definir(ret, "DOC",
                            QString::fromLatin1(orcamentaria ? "RO-" : "RE-") + zeros(codigo, 6) + QLatin1Char('.') +
                                zeros(conta, 5));
                    definir(ret, "HISTORICO",
                            r.descricao.trimmed() + QStringLiteral(" - Redito sobre o pagamento do Empenho Nº ") +
                                zeros(p.NEMP_RP, 7) + QStringLiteral(" ano ") + p.ANO_RP +
                                QStringLiteral(", inscrito em Restos a Pagar."));
                    for (const char* vazio : {"CHEQUE", "DOC_DEBAUT", "COMPLEMENTO", "NUMERONF", "SERIENF", "DATANF",
                                              "VIBINSS", "VIBIRRF", "VIBRPPS"})
                        definir(ret, vazio, db::Value());
                    if (orcamentaria) {
                        const QString receita = r.tipo.mid(5, 10).trimmed();
                        definir(ret, "CODRECEITA", receita);
                        definir(ret, "TPPAGO", vincularRetencaoReceita(banco, t, p.CODCONTA, receita, p.TPPAGO));
                    }
                    inserirLinhaRP(banco, t, ret);
                    if (aposLinha)
                        aposLinha(++n);
                }
            } else {
                db::Query q(banco, &t);
                q.setSql(kSqlRetencoesDoPagamento);
                q.bind({{"codigo", p.codigoPagamento}, {"nemp", p.NEMP_RP}, {"ano", p.ANO_RP}});
                q.open();
                const auto linhas = q.rows();
                const auto cols = q.columns();
                auto col = [&](const std::vector<db::Value>& r, const char* nome) {
                    for (std::size_t i = 0; i < cols.size(); ++i)
                        if (cols[i].name == QLatin1String(nome))
                            return r[i];
                    return db::Value();
                };
                int ordinal = 0;
                for (const auto& r : linhas) {
                    ++ordinal;
                    db::Params ret = linhaBase(p, int(banco.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t)), codigo);
                    const int oe = int(col(r, "OE").asInteger());
                    definir(ret, "RD", 1);
                    definir(ret, "OE", oe);
                    definir(ret, "TPLANCAMENTO", 2);
                    for (const char* copia : {"CHAVE", "CODCONTA", "VALOR", "VL_EMP", "TPPAGO", "DETALHE_FT",
                                              "FT_EXERCICIO", "FORNECEDOR", "DOC"})
                        definir(ret, copia, col(r, copia));
                    definir(ret, "CODRECEITA", oe == 1 ? col(r, "CODRECEITA") : db::Value());
                    definir(ret, "DC", QStringLiteral("+"));
                    definir(ret, "RETENCAO", QStringLiteral("N"));
                    definir(ret, "TIPO_LAN_REC", 1);
                    definir(ret, "ORIGINALRETIFIC", 1);
                    definir(ret, "COMPETENCIA_REF", ctx().CompetenciaAtual);
                    definir(ret, "ESTORNO_ID", col(r, "ID"));
                    definir(ret, "COMPLEMENTO", zeros(codigo, 5) + zeros(ordinal, 2));
                    definir(ret, "HISTORICO",
                            QStringLiteral("ESTORNO DE RECEITA DE RETENÇÃO DO RESTOS A PAGAR: ") + zeros(p.NEMP_RP, 7) +
                                QLatin1Char('/') + p.ANO_RP + QStringLiteral(" - PARCELA: ") + zeros(p.PARCELA, 2) +
                                QStringLiteral(", PELO MOTIVO DE ESTORNO DO PAGAMENTO DO MESMO."));
                    for (const char* vazio : {"CHEQUE", "DOC_DEBAUT", "NUMERONF", "SERIENF", "DATANF", "VIBINSS",
                                              "VIBIRRF", "VIBRPPS", "VL_PG_RPP", "VL_PG_RPNP"})
                        definir(ret, vazio, db::Value());
                    inserirLinhaRP(banco, t, ret);
                    ++retencoesEstornadas;
                    if (aposLinha)
                        aposLinha(++n);
                }
            }
        });
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto(), kCaptionAtencao);
        return std::nullopt;
    } catch (const std::exception& e) {
        ui().error(estorno ? kMsgErroRetencaoEstorno
                           : kMsgErroGravacaoPagamento + QStringLiteral("\r") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    if (retencoesEstornadas > 0)
        ui().info(kMsgRetencoesEstornadas);
    return codigo;
}

BasesGefipRP basesGefipRP(db::Database& banco, int id)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select VIBINSS, VIBIRRF, VIBRPPS from TBCAIXA where ID = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    if (q.isEmpty())
        return {};
    return {lerOpcional(q.field(QStringLiteral("VIBINSS"))), lerOpcional(q.field(QStringLiteral("VIBIRRF"))),
            lerOpcional(q.field(QStringLiteral("VIBRPPS")))};
}

bool alterarPagamentoRP(db::Database& banco, int codigo, const PagamentoRP& p)
{
    try {
        banco.atomically([&](db::Transaction& t) {
            banco.execute(QStringLiteral(R"(
update TBCAIXA set CODCONTA = :CODCONTA, COMPLEMENTO = :COMPLEMENTO, DOC = :DOC, HISTORICO = :HISTORICO, DATAMOV = :DATAMOV,
       NUMERONF = :NUMERONF, SERIENF = :SERIENF, DATANF = :DATANF, DETALHE_FT = :DETALHE_FT, VIBINSS = :VIBINSS,
       VIBIRRF = :VIBIRRF, VIBRPPS = :VIBRPPS, CHEQUE = :CHEQUE, DOC_DEBAUT = :DOC_DEBAUT, OPERADOR = :OPERADOR,
       NOME_EMITENTE = :NOME_EMITENTE
 where CODIGO = :CODIGO and RD = 2 and OE = 2 and NEMP_RP = :NEMP_RP and ANO_RP = :ANO_RP)"),
                          {{"CODCONTA", p.CODCONTA},
                           {"COMPLEMENTO", textoOuNulo(p.COMPLEMENTO)},
                           {"DOC", p.DOC},
                           {"HISTORICO", p.HISTORICO},
                           {"DATAMOV", p.DATAMOV},
                           {"NUMERONF", textoOuNulo(p.NUMERONF)},
                           {"SERIENF", textoOuNulo(p.SERIENF)},
                           {"DATANF", dataOuNula(p.DATANF)},
                           {"DETALHE_FT", p.DETALHE_FT},
                           {"VIBINSS", opcional(p.VIBINSS)},
                           {"VIBIRRF", opcional(p.VIBIRRF)},
                           {"VIBRPPS", opcional(p.VIBRPPS)},
                           {"CHEQUE", textoOuNulo(p.CHEQUE)},
                           {"DOC_DEBAUT", textoOuNulo(p.DOC_DEBAUT)},
                           {"OPERADOR", ctx().CpfOperador},
                           {"NOME_EMITENTE", ctx().NomeOperador.left(15)},
                           {"CODIGO", codigo},
                           {"NEMP_RP", p.NEMP_RP},
                           {"ANO_RP", p.ANO_RP}},
                          &t);
            // The withholding rows follow the payment's account and date.
            banco.execute(QStringLiteral("update TBCAIXA set CODCONTA = :conta, DATAMOV = :data where CODIGO = "
                                         ":codigo and RD = 1 and NEMP_RP = :nemp and ANO_RP = :ano"),
                          {{"conta", p.CODCONTA},
                           {"data", p.DATAMOV},
                           {"codigo", codigo},
                           {"nemp", p.NEMP_RP},
                           {"ano", p.ANO_RP}},
                          &t);
        });
        return true;
    } catch (const db::DbError& e) {
        ui().error(kMsgErroGravacaoPagamento + QStringLiteral("\r") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool excluirPagamentoRP(db::Database& banco, int codigo, int nemp, const QString& ano, bool modoPagamento,
                        const QString& dataSessao)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select PARCELA, DATACAD from TBCAIXA where CODIGO = :codigo and RD = 2 and OE = 2 and "
                            "NEMP_RP = :nemp and ANO_RP = :ano"));
    q.bind({{"codigo", codigo}, {"nemp", nemp}, {"ano", ano}});
    q.open();
    if (q.isEmpty())
        return false;
    const int parcela = int(q.field(QStringLiteral("PARCELA")).asInteger());
    const QString recusa = checarExclusaoData(q.field(QStringLiteral("DATACAD")).asDate(), dataSessao);
    if (!recusa.isEmpty()) {
        ui().error(recusa);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecaoPagamento))
        return false;
    try {
        executarSerializadoCaixa(banco, [&](db::Transaction& t) {
            travarEmpenho(banco, t, nemp, ano);
            if (modoPagamento &&
                banco.value(kSqlEstornoDaParcela, {{"nemp", nemp}, {"ano", ano}, {"parcela", parcela}}, &t)
                        .asInteger() > 0)
                throw RecusaCaixa(kMsgExcluirComEstorno);
            // Only this movement's rows: another row under the same code
            // (of another commitment) stays.
            banco.execute(QStringLiteral("delete from TBCAIXA where CODIGO = :codigo and NEMP_RP = :nemp and ANO_RP = "
                                         ":ano"),
                          {{"codigo", codigo}, {"nemp", nemp}, {"ano", ano}}, &t);
        });
        return true;
    } catch (const RecusaCaixa& r) {
        ui().showMessage(r.texto());
    } catch (const db::DbError& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    return false;
}

QString inconsistenciaRetencoesRP(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral(R"(
select c.CODIGO, c.NEMP_RP, c.ANO_RP, c.DATAMOV, sum(c.VALOR) LIQUIDO, sum(c.VL_EMP) BRUTO,
       (select sum(r.VALOR) from TBCAIXA r
         where r.CODIGO = c.CODIGO and r.NEMP_RP = c.NEMP_RP and r.ANO_RP = c.ANO_RP and r.RD = 1
           and r.TPLANCAMENTO = 1 and r.RETENCAO = 'S') RETIDO
  from TBCAIXA c
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP_RP is not null
 group by c.CODIGO, c.NEMP_RP, c.ANO_RP, c.DATAMOV
 order by c.CODIGO)"));
    q.open();
    QString linhas;
    for (q.first(); !q.eof(); q.next()) {
        const Currency total =
            q.field(QStringLiteral("LIQUIDO")).asCurrency() + q.field(QStringLiteral("RETIDO")).asCurrency();
        if (!(total < q.field(QStringLiteral("BRUTO")).asCurrency()))
            continue;
        linhas += QStringLiteral("Controle de Pgto: ") + zeros(q.field(QStringLiteral("CODIGO")).asInteger(), 6) +
                  QStringLiteral("  Nº RP e ano: ") + zeros(q.field(QStringLiteral("NEMP_RP")).asInteger(), 7) +
                  QLatin1Char('-') + q.field(QStringLiteral("ANO_RP")).asString().trimmed() +
                  QStringLiteral("  Data Pgto: ") +
                  q.field(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy") + QStringLiteral("\r");
    }
    return linhas.isEmpty() ? QString() : kMsgInconsistenciaRP + linhas + kMsgInconsistenciaRPFim;
}

const QString kSqlListaLiquidacoesRP =
    QStringLiteral("select * from TBLIQUIDACAO_RP where MMAA <= :mmaa order by EMPENHO, ANO, PARCELA");

void abrirListaLiquidacoesRP(db::Dataset& lista, const QString& competencia)
{
    lista.close();
    lista.clearParams();
    lista.setCommandText(kSqlListaLiquidacoesRP);
    lista.setParam(QStringLiteral("mmaa"), competencia);
    lista.open();
    db::rotularCampos(lista, {{"CODIGO", "Código"},
                              {"PARCELA", "Parcela"},
                              {"EMPENHO", "Empenho"},
                              {"ANO", "Ano"},
                              {"DATA", "Data Liquidação RP"},
                              {"VALOR", "Valor Liquidado"},
                              {"DATANF", "Data da NF"},
                              {"NUMERONF", "Número NF"},
                              {"SERIENF", "Série NF"},
                              {"VALOR_NF", "Valor NF"}});
}

std::vector<TipoNotaRP> tiposNotaRP(db::Database& banco, const QString& tituloEstado)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, DESCRICAO from TBTIPO_NF where UF = :uf order by DESCRICAO"));
    q.bind(QStringLiteral("uf"), ufTiposNotaFiscal(tituloEstado));
    q.open();
    std::vector<TipoNotaRP> r;
    for (const auto& linha : q.rows())
        r.push_back({int(linha[0].asInteger()), linha[1].asString().trimmed()});
    return r;
}

FavorecidoRP favorecidoRP(db::Database& banco, const QString& fornecedor)
{
    db::Query f(banco);
    f.setSql(QStringLiteral("select NOME, TIPOCREDOR from TBFORNEC where CPFCNPJ = :c"));
    f.bind(QStringLiteral("c"), fornecedor);
    f.open();
    if (f.isEmpty())
        return {QString(), fornecedor};
    const bool cpf = f.field(QStringLiteral("TIPOCREDOR")).asString().trimmed() == u"1";
    return {f.field(QStringLiteral("NOME")).asString().trimmed(), cpf ? fornecedor.mid(3) : fornecedor};
}

} // namespace tavrin
