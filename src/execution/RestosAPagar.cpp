#include "execution/RestosAPagar.h"

#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"

namespace tavrin {

namespace {

const QString kSqlExisteRP = QStringLiteral("select count(*) from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
const QString kSqlInserirRP = QStringLiteral(R"(
insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, FONTE_ANT, SUBELEMENTO,
                         SUBELEMENTO_STN, DETALHE_FT, DATA, TPEMPENHO, TPCRED, FORNECEDOR, HISTORICO, TPMETA,
                         NUMEROOBRA, NUMEROLICI, DIVIDACONSOLIDADA, INSC_SEM_DISPONIB, VALOR_EMP, VALOR_CANC_ANT,
                         VALOR_LIQ_ANT, VALOR_PG_ANT, VALOR_CANC_EXERC_ANT, VALOR_LIQ_EXERC_ANT, VALOR_PG_EXERC_ANT,
                         VALOR_RP_P, VALOR_RP_NP, MMAA, DATACAD, OPERADOR)
values (:nemp, :ano, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, :fonte, :fonte, :subelemento,
        :stn, :detalhe, :data, :tpempenho, :tpcred, :fornecedor, :historico, :tpmeta,
        :obra, :lici, :divida, 'N', :emp, :canc, :liq, :pg, 0, 0, 0, :rpp, :rpnp, :mmaa, :hoje, :operador))");
const QString kSqlDataCadRP = QStringLiteral("select DATACAD from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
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

bool gravarRestoAPagar(db::Database& banco, const ContextoRP& c, RestoAPagar& rp)
{
    bool preOk = true;
    if (rp.detalheFonte.isEmpty()) {
        ui().warning(kMsgDetalhamentoFonteVazio);
        preOk = false;
    }
    if (rp.subelementoStn.isEmpty()) {
        ui().warning(kMsgInformeSubelementoStn);
        preOk = false;
    }
    if (exigeDividaConsolidada(rp.ndesp, rp.subelementoStn) && !rp.divida) {
        ui().warning(kMsgRelacioneDivida);
        preOk = false;
    }
    rp.inscricao = calcularInscricao(rp.empenhado, rp.canceladoAnt, rp.liquidadoAnt, rp.pagoAnt);

    // The entry checks are tested again here: a row never holds an amount
    // the fields would have refused.
    const bool completo =
        preOk && rp.empenhado > Currency() && rp.nemp > 0 && rp.ano.size() == 4 && rp.data.isValid() &&
        rp.orgao.size() == 5 && rp.funcao.size() == 2 && rp.subfuncao.size() == 3 && rp.programa.size() == 4 &&
        rp.acao.size() == 4 && rp.ndesp.size() == 10 && rp.fonte.size() == 3 && rp.subelemento.size() == 3 &&
        !rp.fornecedor.isEmpty() && !rp.historico.trimmed().isEmpty() && rp.ano.toInt() < c.exercicio() &&
        rp.inscricao.processado >= Currency() && rp.inscricao.naoProcessado >= Currency();
    if (!completo) {
        ui().warning(kMsgInformacoesInvalidas);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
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
    if (data.isValid() && data.toString(QStringLiteral("MMyyyy")) == c.competencia)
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
            if (e.isUniqueKey() || e.hasCode(db::DbError::kUpdateConflict) || e.hasCode(db::DbError::kLockConflict))
                continue;
            throw;
        }
        if (acima) {
            SaldosRP atual = saldosCancelamento(banco, c.nemp, c.ano);
            acimaDoLimite(atual, c);
            return std::nullopt;
        }
        return numero;
    }
    ui().error(QStringLiteral("O Número de Estorno já está cadastrado no Sistema..."));
    return std::nullopt;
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

} // namespace tavrin
