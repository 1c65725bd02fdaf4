/*
 * Rebuilds the register of restos a pagar from the year's records and defines the window where its
 * rows are kept. An import computes all rows first, in memory, then empties the table and inserts
 * them, all in one transaction. Rows of earlier years carry opening, payments and cancellations;
 * rows of the exercise carry only the inscription. The window's button asks for confirmation, runs
 * the import and reloads the list. Hand-made changes are guarded by the key of year, unit and
 * kind.
 */
#include "statements/divida/DividaRP.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/TdmFinanceiro.h"
#include "registries/Registry.h"

#include <QHash>
#include <QPair>

#include <vector>

namespace tavrin {

namespace {

// The restos a pagar carried into the year, by year of inscription and the managing unit of their organ.
constexpr auto kSqlCarregados = R"(
select rp.ANO, o.UND_GESTORA, sum(rp.VALOR_RP_P + rp.VALOR_RP_NP) VL_RP, sum(rp.VALOR_RP_P) VL_P,
       sum(rp.VALOR_RP_NP) VL_NP
  from TBRESTOSAPG rp join TBORGAO o on o.CODIGO = rp.ORGAO
 group by rp.ANO, o.UND_GESTORA)";

// Their payments (TPLANCAMENTO 1) and payment reversals (2) of the whole year, split processed / not processed.
constexpr auto kSqlPagamentosRestos = R"(
select rp.ANO, o.UND_GESTORA, c.TPLANCAMENTO, sum(c.VL_PG_RPP) P, sum(c.VL_PG_RPNP) NP
  from TBCAIXA c
  join TBRESTOSAPG rp on rp.NEMP = c.NEMP_RP and rp.ANO = c.ANO_RP
  join TBORGAO o on o.CODIGO = rp.ORGAO
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO in (1, 2)
 group by rp.ANO, o.UND_GESTORA, c.TPLANCAMENTO)";

// Their cancellations, liquidated ('S') or not ('N').
constexpr auto kSqlCancelamentosRestos = R"(
select rp.ANO, o.UND_GESTORA, cr.LIQUIDADO, sum(cr.VALOR) VALOR
  from TBCANCEL_RESTOS cr
  join TBRESTOSAPG rp on rp.NEMP = cr.NEMP and rp.ANO = cr.ANO
  join TBORGAO o on o.CODIGO = rp.ORGAO
 where cr.LIQUIDADO in ('S', 'N')
 group by rp.ANO, o.UND_GESTORA, cr.LIQUIDADO)";

// The year's commitments by managing unit: committed, annulled, liquidated,
// liquidations reversed, paid and payments reversed, over the whole year.
constexpr auto kSqlExecucaoUnidades = R"(
select o.UND_GESTORA, 'EMP' TIPO, sum(e.VALOR) VALOR
  from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO
 group by o.UND_GESTORA
union all
select o.UND_GESTORA, 'ANU', sum(x.VALOR)
  from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = x.EMPENHO join TBORGAO o on o.CODIGO = e.ORGAO
 group by o.UND_GESTORA
union all
select o.UND_GESTORA, 'LIQ', sum(l.VALOR)
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO join TBORGAO o on o.CODIGO = e.ORGAO
 group by o.UND_GESTORA
union all
select o.UND_GESTORA, 'ELQ', sum(l.VALOR)
  from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO join TBORGAO o on o.CODIGO = e.ORGAO
 group by o.UND_GESTORA
union all
select o.UND_GESTORA, iif(c.TPLANCAMENTO = 1, 'PAG', 'EPG'), sum(c.VL_EMP)
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP join TBORGAO o on o.CODIGO = e.ORGAO
 where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)
 group by o.UND_GESTORA, c.TPLANCAMENTO)";

// Every managing unit of the body gets its two inscription rows.
constexpr auto kSqlUnidades = R"(
select distinct UND_GESTORA from TBEMPRESA where UND_GESTORA is not null order by UND_GESTORA)";

// Has no condition: an import removes the rows of every year and unit, including those typed in
// the window.
constexpr auto kSqlApagar = R"(delete from TBDIVIDARP)";

constexpr auto kSqlInserir = R"(
insert into TBDIVIDARP (ANO, PROCESSADO, VL_ABERTURA, VL_INSCRICAO, VL_PAGAMENTO, VL_CANCELAMENTO, UND_GESTORA)
values (:ano, :processado, :abertura, :inscricao, :pagamento, :cancelamento, :ug))";

constexpr auto kSqlLista = R"(select * from TBDIVIDARP order by ANO desc, UND_GESTORA, PROCESSADO)";

// Year, unit and kind together identify a row. The year's marker is called :codigo because ANO is
// the code field of the window's definition.
constexpr auto kSqlDuplicado = R"(
select count(*) from TBDIVIDARP where ANO = :codigo and UND_GESTORA = :ug and PROCESSADO = :processado)";

// One row to insert. calcular fills it by position, so the order of the fields matters: swapping
// two amounts here would silently swap their columns.
struct LinhaDividaRP {
    QString ano, processado, ug;
    Currency abertura, inscricao, pagamento, cancelamento;
};

// Key of a year, unit and kind in the grouped sums.
QString chave(const QString& ano, const QString& ug, const QString& tipo)
{
    return ano + QLatin1Char('|') + ug + QLatin1Char('|') + tipo;
}

// Reads a grouped query into a hash. The first colunasChave columns, trimmed and joined with a
// bar, form the key, and what follows is one amount or two. Cancellations give keys like
// "2020|201001|S", the execution sums "201001|EMP". The reads use the caller's transaction.
QHash<QString, Currency> somas(db::Database& banco, db::Transaction& t, const char* sql, int colunasChave)
{
    QHash<QString, Currency> s;
    db::Query q(banco, &t);
    q.setSql(QString::fromUtf8(sql));
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList partes;
        for (int i = 0; i < colunasChave; ++i)
            partes << q.field(i).asString().trimmed();
        // The payments query carries two amounts: its processed and not-processed parts.
        if (q.columns().size() - colunasChave == 2) {
            // The kind becomes the last part of the key, so a payment row yields "2020|201001|1|S"
            // and "2020|201001|1|N".
            s[partes.join(QLatin1Char('|')) + QStringLiteral("|S")] += q.field(colunasChave).asCurrency();
            s[partes.join(QLatin1Char('|')) + QStringLiteral("|N")] += q.field(colunasChave + 1).asCurrency();
        } else {
            s[partes.join(QLatin1Char('|'))] += q.field(colunasChave).asCurrency();
        }
    }
    return s;
}

// Computes the new rows without writing anything: first the balances carried from earlier years,
// then the inscriptions of the exercise `ano`. Sums that have no matching row count as zero.
std::vector<LinhaDividaRP> calcular(db::Database& banco, db::Transaction& t, const QString& ano)
{
    std::vector<LinhaDividaRP> linhas;
    const QHash<QString, Currency> pagos = somas(banco, t, kSqlPagamentosRestos, 3);
    const QHash<QString, Currency> cancelados = somas(banco, t, kSqlCancelamentosRestos, 3);
    // Payments less their reversals. The kind of entry is put in front of S or N to match the
    // four-part keys that somas builds, as in "2020|201001|1|S" less "2020|201001|2|S".
    const auto pagamento = [&](const QString& a, const QString& ug, const QString& tipo) {
        return pagos.value(chave(a, ug, QStringLiteral("1|") + tipo)) -
               pagos.value(chave(a, ug, QStringLiteral("2|") + tipo));
    };

    db::Query q(banco, &t);
    q.setSql(QString::fromUtf8(kSqlCarregados));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString a = q.field(0).asString().trimmed();
        const QString ug = q.field(1).asString().trimmed();
        const Currency rp = q.field(2).asCurrency(), vp = q.field(3).asCurrency(), vnp = q.field(4).asCurrency();
        // A negative not-processed total is netted into the processed balance.
        const Currency p = rp >= vp ? vp : rp;
        // With 100 processed and 40 not processed, the total 140 is not below 100 and both stand.
        // With 100 and -30 the total is 70, so the processed balance becomes 70 and the other
        // zero.
        const Currency n = rp >= vp ? vnp : Currency();
        // Only a positive opening makes a row, so a kind without one is left out even if it has
        // payments or cancellations.
        if (p > Currency())
            linhas.push_back({a,
                              QStringLiteral("S"),
                              ug,
                              p,
                              {},
                              pagamento(a, ug, QStringLiteral("S")),
                              cancelados.value(chave(a, ug, QStringLiteral("S")))});
        // The same for the not-processed balance, with the amounts filed under N.
        if (n > Currency())
            linhas.push_back({a,
                              QStringLiteral("N"),
                              ug,
                              n,
                              {},
                              pagamento(a, ug, QStringLiteral("N")),
                              cancelados.value(chave(a, ug, QStringLiteral("N")))});
    }

    // Two key columns here, unit and kind of sum; the year is not part of the key because these
    // are all sums of the current year.
    const QHash<QString, Currency> execucao = somas(banco, t, kSqlExecucaoUnidades, 2);
    const auto valor = [&](const QString& ug, const char* tipo) {
        return execucao.value(ug + QLatin1Char('|') + QLatin1String(tipo));
    };
    // The units come from TBEMPRESA and not from the sums, so a unit without commitments still
    // gets its two rows, with zero amounts.
    q.setSql(QString::fromUtf8(kSqlUnidades));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString ug = q.field(0).asString().trimmed();
        const Currency empenhado = valor(ug, "EMP") - valor(ug, "ANU");
        const Currency liquidado = valor(ug, "LIQ") - valor(ug, "ELQ");
        const Currency pago = valor(ug, "PAG") - valor(ug, "EPG");
        // What was committed but not liquidated is inscribed as not processed, what was liquidated
        // but not paid as processed. With EMP 1000, ANU 100, LIQ 700, ELQ 50, PAG 400 and EPG 20
        // the net values are 900, 650 and 380, so N gets 250 and S gets 270.
        linhas.push_back({ano, QStringLiteral("N"), ug, {}, empenhado - liquidado, {}, {}});
        linhas.push_back({ano, QStringLiteral("S"), ug, {}, liquidado - pago, {}, {}});
    }
    return linhas;
}

// Replaces the whole table in one transaction and returns the number of rows inserted. The
// callback may be empty.
int importar(db::Database& banco, const QString& ano, const std::function<void(int)>& antesDeInserir)
{
    int escritas = 0;
    banco.atomically([&](db::Transaction& t) {
        // Zeroed inside the block, so that running the block again would not add to an earlier
        // count.
        escritas = 0;
        // The sums are read in the transaction that replaces the rows, so they and the delete see one state.
        const std::vector<LinhaDividaRP> linhas = calcular(banco, t, ano);
        // Comes after the calculation, so a sum that fails throws before any row is deleted.
        banco.execute(QString::fromUtf8(kSqlApagar), {}, &t);
        for (const LinhaDividaRP& l : linhas) {
            // Receives the number of the row about to be inserted, counted from 1.
            if (antesDeInserir)
                antesDeInserir(escritas + 1);
            banco.execute(QString::fromUtf8(kSqlInserir),
                          {{"ano", l.ano},
                           {"processado", l.processado},
                           {"abertura", l.abertura},
                           {"inscricao", l.inscricao},
                           {"pagamento", l.pagamento},
                           {"cancelamento", l.cancelamento},
                           {"ug", l.ug}},
                          &t);
            ++escritas;
        }
    });
    return escritas;
}

// The money fields of the window, shared by the defaults of a new row and by the check before
// saving, so both cover the same fields.
const QStringList kValores{QStringLiteral("VL_ABERTURA"), QStringLiteral("VL_INSCRICAO"),
                           QStringLiteral("VL_PAGAMENTO"), QStringLiteral("VL_CANCELAMENTO")};

} // namespace

// Only asks and returns the answer; the caller starts the import.
bool perguntarImportacaoDividaRP()
{
    return ui().question(kCaptionSistema, kMsgImportarDividaRP);
}

// Makes up to three attempts and returns the row count of the one that succeeds. The callback
// starts again from 1 on each attempt, so a progress display must accept going back.
int ImportarDividaRP(db::Database& banco, const QString& ano, const std::function<void(int)>& antesDeInserir)
{
    // Another import running at the same time holds the rows: this one waits for it and then fails on
    // what it deleted or wrote (the database names that failure in several ways). Run again, it rebuilds
    // the table as the other one left it. A failure of any other kind fails again the same way.
    for (int tentativa = 1;; ++tentativa) {
        try {
            // Each attempt calls importar anew, so the sums are read again and not reused from the
            // failed attempt.
            return importar(banco, ano, antesDeInserir);
        } catch (const db::DbError&) {
            // The first two database errors lead to another attempt; the third goes to the caller.
            // Exceptions of other types are not caught and leave at once.
            if (tentativa >= 3)
                throw;
        }
    }
}

// Only describes the window. The lambdas stored in the definition run later, with the Registry
// they are given, so they must not hold references to locals of this function.
RegistryDef registroDividaRP()
{
    RegistryDef d;
    d.classe = QStringLiteral("TFrmDividaRP");
    d.caption = kCaptionDividaRP;
    d.abaLista = QStringLiteral("Dívida de Restos a Pagar");
    d.tabela = QStringLiteral("TBDIVIDARP");
    d.dataset = QStringLiteral("cdsTBDividaRP");
    d.modulo = [] { return std::shared_ptr<db::DataModule>(TdmFinanceiro::criar()); };
    // The year serves as the code but does not identify a row by itself, since each unit and kind
    // can have the same year. That is why the duplicate query takes two more values.
    d.codigo = QStringLiteral("ANO");
    d.descricao = QStringLiteral("UND_GESTORA");
    d.larguraCodigo = 4;
    d.codigoDigitos = true;
    d.rotuloBuscaCodigo = QStringLiteral("Por Ano");
    d.carimbos = false;
    d.sqlLista = QString::fromUtf8(kSqlLista);
    d.sqlDuplicado = QString::fromUtf8(kSqlDuplicado);
    // Supplies the two markers of the duplicate query besides :codigo, from what the inputs hold
    // at the time of the call.
    d.parametros = [](Registry& r) {
        return db::Params{{QStringLiteral("ug"), r.texto(QStringLiteral("UND_GESTORA"))},
                          {QStringLiteral("processado"), r.texto(QStringLiteral("PROCESSADO"))}};
    };
    d.msgDuplicado = kMsgDividaRPJaCadastrada;
    d.msgCodigoAusente = kMsgAnoDividaRPNaoCadastrado;
    d.grade = {{"ANO", "Exercício", {}},
               {"PROCESSADO", "Processado", {}},
               {"VL_ABERTURA", "Exerc. Anterior", "#,##0.00"},
               {"VL_INSCRICAO", "Inscrição", "#,##0.00"},
               {"VL_PAGAMENTO", "Pagamento", "#,##0.00"},
               {"VL_CANCELAMENTO", "Cancelamento", "#,##0.00"},
               {"UND_GESTORA", "Unid. Gestora", {}}};
    CampoRegistro processado =
        campoRegistro(QStringLiteral("PROCESSADO"), QStringLiteral("Processado?"), Entrada::Radio);
    // Captions and stored values pair up by position: "Sim" stores S and "Não" stores N, so the
    // two lists must keep the same order.
    processado.textos = {QStringLiteral("Sim"), QStringLiteral("Não")};
    processado.valores = {QStringLiteral("S"), QStringLiteral("N")};
    CampoRegistro ug =
        campoRegistro(QStringLiteral("UND_GESTORA"), QStringLiteral("Unidade Gestora*"), Entrada::Lookup);
    // The lookup stores UND_GESTORA and shows RAZSOC. Its dataset is opened in aoAbrir.
    ug.lookupDataset = QStringLiteral("tbEmpresa");
    ug.lookupChave = QStringLiteral("UND_GESTORA");
    ug.lookupTexto = QStringLiteral("RAZSOC");
    d.campos = {campoRegistro(QStringLiteral("ANO"), QStringLiteral("Exercício*"), Entrada::Digitos, 4),
                processado,
                campoRegistro(QStringLiteral("VL_ABERTURA"), QStringLiteral("Valor da Abertura do Exercício *"),
                              Entrada::Dinheiro),
                campoRegistro(QStringLiteral("VL_INSCRICAO"), QStringLiteral("Valor da Inscrição no Exercício*"),
                              Entrada::Dinheiro),
                campoRegistro(QStringLiteral("VL_PAGAMENTO"), QStringLiteral("Valor do Pagamento no Exercício*"),
                              Entrada::Dinheiro),
                campoRegistro(QStringLiteral("VL_CANCELAMENTO"), QStringLiteral("Valor do Cacelamento no Exercício*"),
                              Entrada::Dinheiro),
                ug};
    d.focoInclusao = QStringLiteral("ANO");
    d.focoAlteracao = QStringLiteral("ANO");
    // The window adds the note "* Informações Obrigatorias" under the inputs.
    d.aoAbrir = [](Registry& r) { r.lista(QStringLiteral("tbEmpresa")).open(); };
    // A new row starts with zero amounts because the check before saving refuses empty ones; the
    // user then types only the amounts that differ. The kind starts as not processed.
    d.aoIncluir = [](Registry& r) {
        for (const QString& c : kValores)
            r.definir(c, Currency());
        r.definir(QStringLiteral("PROCESSADO"), QStringLiteral("N"));
    };
    // The year needs exactly four characters and the unit must not be blank.
    d.valido = [](Registry& r) {
        if (r.texto(QStringLiteral("ANO")).size() != 4 || r.texto(QStringLiteral("UND_GESTORA")).trimmed().isEmpty())
            return false;
        // An empty amount is refused, but zero is accepted.
        for (const QString& c : kValores)
            if (r.valor(c).isNull())
                return false;
        return true;
    };
    // The key of an altered row is taken by another row: the register's own duplicate text.
    auto chaveAlterada = std::make_shared<QString>();
    // Builds the key as in "2020|201001|S". The remembered key and the one compared with it both
    // come from here, so they always have the same form.
    const auto chaveDaLinha = [](Registry& r) {
        return r.texto(QStringLiteral("ANO")) + QLatin1Char('|') + r.texto(QStringLiteral("UND_GESTORA")) +
               QLatin1Char('|') + r.texto(QStringLiteral("PROCESSADO"));
    };
    // Remembers the key as the alteration begins. The text sits behind a shared pointer because
    // each lambda holds its own copy of the captures, and confirmar must see what is written here.
    d.aoAlterar = [chaveAlterada, chaveDaLinha](Registry& r) { *chaveAlterada = chaveDaLinha(r); };
    d.confirmar = [chaveAlterada, chaveDaLinha](Registry& r) {
        // An unchanged key passes without a query, because the count would find the row itself and
        // refuse it as a duplicate. Outside an alteration this check does nothing.
        if (r.modo() != Registry::Modo::Alteracao || chaveDaLinha(r) == *chaveAlterada)
            return true;
        const db::Params p{{"codigo", r.texto(QStringLiteral("ANO"))},
                           {"ug", r.texto(QStringLiteral("UND_GESTORA"))},
                           {"processado", r.texto(QStringLiteral("PROCESSADO"))}};
        // The key has changed at this point, so a row found under the new one is not the stored
        // form of the row being altered.
        if (r.banco().value(QString::fromUtf8(kSqlDuplicado), p).asInteger() == 0)
            return true;
        ui().error(kMsgDividaRPJaCadastrada);
        // Returning false after the message refuses the confirmation.
        return false;
    };
    d.botoes = {{QStringLiteral("SpeedButton1"), kBotaoImportarDividaRP, true, [](Registry& r) {
                     if (perguntarImportacaoDividaRP()) {
                         try {
                             // The year is the last four digits of the session's competência, so
                             // "122021" imports for 2021. No callback is passed, as the window
                             // shows no progress.
                             ImportarDividaRP(r.banco(), ctx().CompetenciaAtual.mid(2, 4));
                         } catch (const db::DbError& e) {
                             // Reached only after the last attempt has failed; the database's own
                             // message is shown and the window stays in use.
                             ui().error(QString::fromUtf8(e.what()));
                         }
                     }
                     // Runs after a refusal, a success or a database error alike, so the list
                     // shows what the table holds now.
                     r.recarregar();
                 }}};
    return d;
}

} // namespace tavrin
