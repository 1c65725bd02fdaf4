#include "interchange/RestosAPagarAnterior.h"

#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/TabelaElementos.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "shell/TdmAnoAnterior.h"

#include <QDate>
#include <stdexcept>

namespace tavrin {

namespace {

// The previous year's open restos a pagar with that year's movements on them.
const QString kSqlRestosAnteriores = QStringLiteral(
    "select r.*, coalesce(l.VALOR, 0) VL_LIQUIDADO, coalesce(c.VALOR, 0) VL_CANCELADO, "
    "coalesce(c.PROCESSADO, 0) VL_CANC_PROCESSADO, coalesce(p.PAGO, 0) VL_PAGO, coalesce(p.ESTORNO, 0) VL_EST_PAG from "
    "TBRESTOSAPG r "
    "left join (select EMPENHO, ANO, sum(VALOR) VALOR from TBLIQUIDACAO_RP group by EMPENHO, ANO) l "
    "on l.EMPENHO = r.NEMP and l.ANO = r.ANO "
    "left join (select NEMP, ANO, sum(VALOR) VALOR, sum(case when LIQUIDADO = 'S' then VALOR else 0 end) "
    "PROCESSADO from TBCANCEL_RESTOS group by NEMP, ANO) c "
    "on c.NEMP = r.NEMP and c.ANO = r.ANO "
    "left join (select NEMP_RP, ANO_RP, sum(case when TPLANCAMENTO = 1 then VL_EMP else 0 end) PAGO, "
    "sum(case when TPLANCAMENTO = 2 then VL_EMP else 0 end) ESTORNO from TBCAIXA "
    "where RD = 2 and OE = 2 and NEMP_RP is not null group by NEMP_RP, ANO_RP) p "
    "on p.NEMP_RP = r.NEMP and p.ANO_RP = r.ANO order by r.ANO, r.NEMP");

const QString kSqlInserirResto = QStringLiteral(
    "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATA, "
    "FORNECEDOR, HISTORICO, TPCRED, NUMEROOBRA, TPMETA, NUMEROLICI, TPEMPENHO, DIVIDACONSOLIDADA, SUBELEMENTO_STN, "
    "DETALHE_FT, INSC_SEM_DISPONIB, OPERADOR, MMAA, DATACAD, DATA_INCLUSAO, VALOR_EMP, VALOR_CANC_ANT, "
    "VALOR_LIQ_ANT, VALOR_PG_ANT, VALOR_EMP_EXERC_ANT, VALOR_CANC_EXERC_ANT, VALOR_LIQ_EXERC_ANT, "
    "VALOR_PG_EXERC_ANT, VALOR_RP_P, VALOR_RP_NP) values (:NEMP, :ANO, :ORGAO, :FUNCAO, :SUBFUNCAO, :PROGRAMA, "
    ":ACAO, :NDESP, :FONTE, :SUBELEMENTO, :DATA, :FORNECEDOR, :HISTORICO, :TPCRED, :NUMEROOBRA, :TPMETA, "
    ":NUMEROLICI, :TPEMPENHO, :DIVIDACONSOLIDADA, :SUBELEMENTO_STN, :DETALHE_FT, :INSC_SEM_DISPONIB, :OPERADOR, "
    ":MMAA, :DATACAD, :DATACAD, :VALOR_EMP, :VALOR_CANC_ANT, :VALOR_LIQ_ANT, :VALOR_PG_ANT, :VALOR_EMP_EXERC_ANT, "
    ":VALOR_CANC_EXERC_ANT, :VALOR_LIQ_EXERC_ANT, :VALOR_PG_EXERC_ANT, :VALOR_RP_P, :VALOR_RP_NP)");

struct ValoresResto {
    Currency emp, canc, liq, pg;
    Currency cancProcessado;                 // of `canc`, what cancelled liquidated amounts
    Currency empAnt, cancAnt, liqAnt, pgAnt; // at the first inscription
};

db::Value textoOuNulo(const db::Value& v)
{
    return v.isNull() || v.asString().trimmed().isEmpty() ? db::Value() : db::Value(v.asString().trimmed());
}

class GravadorRestos {
public:
    GravadorRestos(db::Database& banco, db::Transaction& t, const ParametrosAnoAnterior& p)
        : q_(banco, &t), p_(p), aaaa_(p.contexto.ano())
    {
        q_.setSql(kSqlInserirResto);
    }

    // One row: the descriptive columns from `origem` (a resto a pagar or a
    // commitment), the amounts and their split.
    void inserir(const db::Query& origem, int nemp, const QString& ano, const ValoresResto& v, bool deEmpenho)
    {
        for (const char* c : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE", "SUBELEMENTO",
                              "DATA", "FORNECEDOR", "HISTORICO", "TPMETA", "TPEMPENHO", "SUBELEMENTO_STN"})
            q_.bind(QString::fromLatin1(c), origem.field(QString::fromLatin1(c)));
        q_.bind(QStringLiteral("NEMP"), nemp);
        q_.bind(QStringLiteral("ANO"), ano);
        q_.bind(QStringLiteral("TPCRED"),
                origem.field(deEmpenho ? QStringLiteral("TPCREDOR") : QStringLiteral("TPCRED")).asString().trimmed());
        q_.bind(QStringLiteral("NUMEROOBRA"), textoOuNulo(origem.field(QStringLiteral("NUMEROOBRA"))));
        q_.bind(QStringLiteral("NUMEROLICI"), textoOuNulo(origem.field(QStringLiteral("NUMEROLICI"))));
        const db::Value& divida = origem.field(QStringLiteral("DIVIDACONSOLIDADA"));
        q_.bind(QStringLiteral("DIVIDACONSOLIDADA"), divida.isNull() || divida.asInteger() == 0 ? db::Value() : divida);
        QString detalhe = origem.field(QStringLiteral("DETALHE_FT")).asString();
        if (aaaa_ == QLatin1String("2020")) {
            if (detalhe == QLatin1String("0131"))
                detalhe = QStringLiteral("1111");
            else if (detalhe == QLatin1String("0231"))
                detalhe = QStringLiteral("1121");
        }
        q_.bind(QStringLiteral("DETALHE_FT"),
                origem.field(QStringLiteral("DETALHE_FT")).isNull() ? db::Value() : db::Value(detalhe));
        q_.bind(QStringLiteral("INSC_SEM_DISPONIB"),
                deEmpenho ? db::Value(QStringLiteral("N")) : origem.field(QStringLiteral("INSC_SEM_DISPONIB")));
        q_.bind(QStringLiteral("OPERADOR"), p_.contexto.cpfOperador);
        q_.bind(QStringLiteral("MMAA"), QStringLiteral("01") + aaaa_);
        q_.bind(QStringLiteral("DATACAD"), QDate(aaaa_.toInt(), 1, 1));
        q_.bind(QStringLiteral("VALOR_EMP"), v.emp);
        q_.bind(QStringLiteral("VALOR_CANC_ANT"), v.canc);
        q_.bind(QStringLiteral("VALOR_LIQ_ANT"), v.liq);
        q_.bind(QStringLiteral("VALOR_PG_ANT"), v.pg);
        q_.bind(QStringLiteral("VALOR_EMP_EXERC_ANT"), v.empAnt);
        q_.bind(QStringLiteral("VALOR_CANC_EXERC_ANT"), v.cancAnt);
        q_.bind(QStringLiteral("VALOR_LIQ_EXERC_ANT"), v.liqAnt);
        q_.bind(QStringLiteral("VALOR_PG_EXERC_ANT"), v.pgAnt);
        const PartesRestoAPagar partes = dividirRestoAPagar(v.emp, v.canc, v.liq, v.pg, v.cancProcessado);
        q_.bind(QStringLiteral("VALOR_RP_P"), partes.processado);
        q_.bind(QStringLiteral("VALOR_RP_NP"), partes.naoProcessado);
        q_.exec();
        p_.depoisDaLinha(++linhas_);
    }

private:
    db::Query q_;
    const ParametrosAnoAnterior& p_;
    QString aaaa_;
    int linhas_ = 0;
};

Currency valor(const db::Query& q, const char* campo)
{
    return q.field(QString::fromLatin1(campo)).asCurrency();
}

// Of a register row's cancellations up to its inscription, those of
// liquidated amounts: its processed part (VALOR_RP_P) is what was liquidated
// and not paid less them. A row typed without its parts had none.
Currency canceladoProcessadoAntes(const db::Value& processado, Currency liquidado, Currency pago)
{
    return processado.isNull() ? Currency() : liquidado - pago - processado.asCurrency();
}

void limparRestosAtuais(db::Database& banco, db::Transaction& t, bool limpezaCompleta)
{
    if (limpezaCompleta) {
        for (const char* sql : {"delete from TBCAIXA where NEMP_RP is not null", "delete from TBCANCEL_RESTOS",
                                "delete from TBLIQUIDACAO_RP", "delete from TBRESTOSAPG"})
            banco.execute(QString::fromLatin1(sql), {}, &t);
        return;
    }
    db::Query atuais(banco, &t);
    atuais.setSql(QStringLiteral("select NEMP, ANO from TBRESTOSAPG order by ANO, NEMP"));
    atuais.open();
    db::Query apagar(banco, &t);
    apagar.setSql(QStringLiteral("delete from TBRESTOSAPG where NEMP = :nemp and ANO = :ano"));
    for (; !atuais.eof(); atuais.next()) {
        const int nemp = atuais.field(0).asInt();
        const QString ano = atuais.field(1).asString();
        try {
            apagar.bind(QStringLiteral("nemp"), nemp).bind(QStringLiteral("ano"), ano).exec();
        } catch (const db::DbError& e) {
            // A resto a pagar still paid, cancelled or liquidated in this
            // exercise cannot be rebuilt from the previous one.
            throw db::DbError(QStringLiteral("O Resto a Pagar %1/%2 tem movimentos neste exercício e não pode ser "
                                             "excluído.\n%3")
                                  .arg(nemp)
                                  .arg(ano, e.message()),
                              e.sqlCode(), e.codes());
        }
    }
}

void converterCodigosDoAno(db::Database& banco, db::Transaction& t, const QString& aaaa)
{
    if (aaaa == QLatin1String("2020"))
        banco.execute(QStringLiteral("update TBRESTOSAPG set TPMETA = '7' where TPMETA in ('1', '2', '3')"), {}, &t);
    if (aaaa != QLatin1String("2018"))
        return;
    for (const ConversaoFonte2018& c : conversoesFonte2018()) {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("update TBRESTOSAPG set FONTE = :nova where FONTE in (:antigas)"));
        std::vector<db::Value> antigas;
        for (int a : c.antigas)
            antigas.emplace_back(QStringLiteral("%1").arg(a, 2, 10, QLatin1Char('0')));
        q.bind(QStringLiteral("nova"), QString::fromLatin1(c.nova)).bindList(QStringLiteral("antigas"), antigas);
        q.exec();
    }
}

// The register's open restos, with the kind of the consolidated debt each
// names, to find the liability that keeps it.
const QString kSqlRestosPorPassivo = QStringLiteral(
    "select distinct r.ANO, r.NDESP, r.SUBELEMENTO_STN, (select first 1 d.TIPO from TBDIVIDACONSOLIDADA d where "
    "d.ID_DIVIDA = r.DIVIDACONSOLIDADA) from TBRESTOSAPG r where r.VALOR_RP_P > 0 or r.VALOR_RP_NP > 0");

} // namespace

QStringList restosSemConta(db::Database& banco)
{
    const std::vector<ContaRestosPlano> contas = lerContasRestos(banco);
    QStringList r;
    db::Query q(banco);
    q.setSql(kSqlRestosPorPassivo);
    for (q.open(); !q.eof(); q.next()) {
        RegistroPatrimonial divida;
        divida.TIPO = q.field(3).asInt();
        const QString passivo = contaPassivoPorElemento(q.field(1).asString(), q.field(2).asString().trimmed(),
                                                        q.field(3).isNull() ? nullptr : &divida);
        const QString ano = q.field(0).asString().trimmed();
        const QString linha = passivo + QStringLiteral(" - Restos a Pagar de ") + ano;
        if (contaRestosDoPassivo(contas, ano, passivo) == 0 && !r.contains(linha))
            r << linha;
    }
    r.sort();
    return r;
}

PartesRestoAPagar dividirRestoAPagar(Currency e, Currency c, Currency l, Currency p, Currency cp)
{
    const Currency aberto = e - c - p;
    const Currency processado = l - p - cp;
    if (processado < Currency())
        return {Currency(), aberto};
    if (aberto >= processado)
        return {processado, aberto - processado};
    return {aberto, Currency()};
}

void importarRestosAPagar(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p,
                          bool limpezaCompleta)
{
    db::Query restos(anterior);
    restos.setSql(kSqlRestosAnteriores);
    restos.open();
    db::Query empenhos(anterior);
    empenhos.setSql(sqlEmpenhosComMovimentos());
    empenhos.open();
    const QString anoEmpenhos = QString::number(p.contexto.ano().toInt() - 1);

    const int total = restos.recordCount() + empenhos.recordCount();
    int feitas = 0;
    atual.atomically([&](db::Transaction& t) {
        limparRestosAtuais(atual, t, limpezaCompleta);
        GravadorRestos gravador(atual, t, p);
        for (; !restos.eof(); restos.next()) {
            p.avancar(++feitas, total);
            const Currency pago = valor(restos, "VL_PAGO") - valor(restos, "VL_EST_PAG");
            const Currency cancelado = valor(restos, "VL_CANCELADO");
            const Currency saldo = valor(restos, "VALOR_EMP") - valor(restos, "VALOR_CANC_ANT") - cancelado -
                                   valor(restos, "VALOR_PG_ANT") - pago;
            if (!(saldo > Currency()))
                continue;
            ValoresResto v;
            v.emp = valor(restos, "VALOR_EMP");
            v.canc = valor(restos, "VALOR_CANC_ANT") + cancelado;
            v.liq = valor(restos, "VALOR_LIQ_ANT") + valor(restos, "VL_LIQUIDADO");
            v.pg = valor(restos, "VALOR_PG_ANT") + pago;
            v.cancProcessado = canceladoProcessadoAntes(restos.field(QStringLiteral("VALOR_RP_P")),
                                                        valor(restos, "VALOR_LIQ_ANT"), valor(restos, "VALOR_PG_ANT")) +
                               valor(restos, "VL_CANC_PROCESSADO");
            v.empAnt = valor(restos, "VALOR_EMP_EXERC_ANT");
            v.cancAnt = valor(restos, "VALOR_CANC_EXERC_ANT");
            v.liqAnt = valor(restos, "VALOR_LIQ_EXERC_ANT");
            v.pgAnt = valor(restos, "VALOR_PG_EXERC_ANT");
            gravador.inserir(restos, restos.field(QStringLiteral("NEMP")).asInt(),
                             restos.field(QStringLiteral("ANO")).asString(), v, false);
        }
        for (; !empenhos.eof(); empenhos.next()) {
            p.avancar(++feitas, total);
            ValoresResto v;
            v.emp = valor(empenhos, "VALOR");
            v.canc = valor(empenhos, "VL_ANULADO");
            v.liq = valor(empenhos, "VL_LIQ") - valor(empenhos, "VL_ESTLIQ");
            v.pg = valor(empenhos, "VL_PAGO") - valor(empenhos, "VL_EST_PAG");
            if (!(v.emp - v.canc - v.pg > Currency()))
                continue;
            v.empAnt = v.emp;
            v.cancAnt = v.canc;
            v.liqAnt = v.liq;
            v.pgAnt = v.pg;
            gravador.inserir(empenhos, empenhos.field(QStringLiteral("NEMP")).asInt(), anoEmpenhos, v, true);
        }
        converterCodigosDoAno(atual, t, p.contexto.ano());
    });
    p.avancar(0, 0);
}

void importarRestosAPagarComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p)
{
    const QString aaaa = p.contexto.ano();
    if (!iniciarImportacaoAnoAnterior(
            atual, dm, p,
            QStringLiteral("Deseja iniciar a importação dos Restos a Pagar de anos anteriores à ") + aaaa +
                QStringLiteral("?"),
            QStringLiteral("IMPORT_RP")))
        return;
    bool limpezaCompleta = false;
    if (p.contexto.mes() == QLatin1String("01")) {
        const QString texto =
            QStringLiteral("todos os pagamentos, cancelamentos e liquidações dos Restos a Pagar constantes no "
                           "exercício de ") +
            aaaa;
        limpezaCompleta =
            ui().question(kCaptionSistema, QStringLiteral("Deseja excluir ") + texto + QStringLiteral("?")) &&
            ui().question(kCaptionSistema,
                          QStringLiteral("Você optou por excluir ") + texto + QStringLiteral(".\rEstá certo disto?"));
    }
    try {
        importarRestosAPagar(atual, dm.MDatabaseAnoAnterior, p, limpezaCompleta);
    } catch (const std::exception& e) {
        dm.MDatabaseAnoAnterior.disconnect();
        ui().error(QStringLiteral("Erro na importação dos Restos a Pagar.\n") + textoFalha(e));
        return;
    }
    dm.MDatabaseAnoAnterior.disconnect();
    if (const QStringList semConta = restosSemConta(atual); !semConta.isEmpty())
        ui().warning(QStringLiteral("Os Restos a Pagar abaixo não têm conta no Plano de Contas: cadastre, no passivo "
                                    "que os mantém, a conta do ano (\"Restos a Pagar - Exercício anterior\") ou a "
                                    "de \"Restos a Pagar - Outros Exercícios\" antes de gerar os Lançamentos "
                                    "Contábeis.\n") +
                     semConta.join(u'\n'));
    ui().info(QStringLiteral("Importação dos Restos a Pagar Realizado. Por favor confira as informações e os valores "
                             "importados antes de fazer os pagamentos!"));
}

} // namespace tavrin
