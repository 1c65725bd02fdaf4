// Steps to versions 1 to 10 (the 2018 exercise): revenue accounts per
// budget revenue code, the first chart reload, carried-over commitment
// adjustments, cash source years, signature images and the debt table.
#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Query.h"
#include "shell/versoes/Passos.h"

#include <QDate>
#include <set>

namespace tavrin::versoes {

namespace {

// ---- step to 1

const QString kSqlReceitasLoa2018 = QStringLiteral(R"(
select CODIGO, DESCR from TBRECEITA
 where CODIGO in (select CODIGO from TBLOARECEITA where ANOLOA = '2018')
 order by CODIGO, VERSAO)");

// The parameter :codigo appears twice, so COD_EXERCANT starts out equal to the account's own
// CODIGO. TIPOCONTA is '2', the same type passo1 deletes before it calls contasDeReceita. Apart
// from the code, the description and the revenue code in NREC, each new account gets the same
// fixed values.
const QString kSqlNovaContaReceita = QStringLiteral(R"(
insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, TPESPECIAL, EXTRAORC, RPEXERCICIO, NS, CA,
                       TIPOCONTA, TRANSFERENCIA, OPERADOR, DATACAD, MMAA, NREC, RETENCAO, CONTABIL_PCASP,
                       GRUPOPCASP, COD_EXERCANT)
values (:codigo, '11222010101', :descricao, 'S', 0, 0, 'N', '0', '1', '2', 0, 'IMPO', '2018-01-01', '012018',
        :nrec, '0', '113819900', '20500', :codigo))");

// Event references of EVENTO 2, old to new; the order matters.
const char* const kReferencias1b[][2] = {
    {"11120200", "11180110"},
    {"11120410", "11130111"},
    {"11120421", "11130211"},
    {"11120431", "11130311"},
    {"11120434", "11130341"},
    {"11120800", "11180140"},
    {"11130500", "11180231"},
    {"12102907", "12100421"},
    {"121099", "12109911"},
    {"122024", "12200611"},
    {"1230", "1240"},
    {"160005", "163"},
    {"160044", "16100111"},
    {"17210102", "17180121"},
    {"17210105", "17180151"},
    {"17212211", "17180211"},
    {"17212220", "17180221"},
    {"17212230", "17180231"},
    {"17212270", "17180261"},
    {"17213300", "17180311"},
    {"17213400", "17180411"},
    {"17213501", "17180511"},
    {"17213600", "17180611"},
    {"17220101", "17280111"},
    {"17220102", "17280121"},
    {"17220104", "17280131"},
    {"17220113", "17280141"},
    {"172135", "171805"},
    {"172137", "17180711"},
    {"172237", "17280411"},
    {"172337", "17380211"},
    {"1721", "171"},
    {"1722", "172"},
    {"1724", "1758"},
    {"1761", "17181"},
    {"1762", "172810"},
    {"242337", "2438011"},
    {"2421", "241"},
    {"2422", "242"},
    {"2423", "243"},
    {"244", "246"},
    {"245", "247"},
    {"246", "245"},
    {"25", "29"},
    {"24", "248"},
    {"842337", "84380111"},
    {"8421", "841"},
    {"8422", "842"},
    {"8423", "843"},
    {"8440", "846"},
    {"8450", "847"},
    {"8460", "845"},
    {"8480", "84"},
    {"85", "89"},
};

// Version-2 revenue codes tied to the STN code they carry: the first eight
// digits, or for a deduction (leading '9') the eight after it.
const QString kSqlLigarStn[] = {
    QStringLiteral(R"(
update TBRECEITA r set CODIGOSTN = substring(r.CODIGO from 1 for 8)
 where r.VERSAO = 2 and r.CODIGO not starting with '9'
   and exists (select 1 from TBRECEITA_STNTCE s where s.CODIGO = substring(r.CODIGO from 1 for 8)))"),
    QStringLiteral(R"(
update TBRECEITA r set CODIGOSTN = '99900000'
 where r.VERSAO = 2 and substring(r.CODIGO from 1 for 8) = '99900000')"),
    QStringLiteral(R"(
update TBRECEITA r set CODIGOSTN = substring(r.CODIGO from 2 for 8)
 where r.VERSAO = 2 and r.CODIGO starting with '9' and substring(r.CODIGO from 1 for 8) <> '99900000'
   and exists (select 1 from TBRECEITA_STNTCE s where s.CODIGO = substring(r.CODIGO from 2 for 8)))"),
};

// The lowest free code at or above the lowest existing one.
class CodigosPContas {
public:
    // Takes a copy of the set, so codes handed out later are recorded here and not in the caller's
    // set.
    explicit CodigosPContas(const std::set<int>& usados) : usados_(usados)
    {
        // std::set is ordered, so begin() is the lowest code in use; an empty table starts the
        // numbering at 1.
        proximo_ = usados_.empty() ? 1 : *usados_.begin();
    }
    // Fills the gaps between existing codes before going past the highest one. With 5, 6 and 9 in
    // use, the search starts at 5 and successive calls return 7, 8 and 10. Codes below the lowest
    // existing one are not handed out.
    int tomar()
    {
        while (usados_.count(proximo_))
            ++proximo_;
        // Marking the code as used makes the next call step past it; without this the same code
        // would be returned again.
        usados_.insert(proximo_);
        return proximo_;
    }

private:
    std::set<int> usados_;
    int proximo_;
};

// Inserts one account for each revenue row selected for the 2018 budget. Both queries run in the
// caller's transaction, so the codes of accounts deleted earlier in it already count as free.
void contasDeReceita(Atualizador& a, db::Transaction& t)
{
    db::Query codigos(a.banco(), &t);
    codigos.setSql(QStringLiteral("select CODIGO from TBPCONTAS"));
    codigos.open();
    std::set<int> usados;
    for (; !codigos.eof(); codigos.next())
        usados.insert(codigos.field(0).asInt());
    CodigosPContas proximo(usados);

    db::Query receitas(a.banco(), &t);
    receitas.setSql(kSqlReceitasLoa2018);
    receitas.open();
    for (; !receitas.eof(); receitas.next()) {
        // The description is cut to its first 50 characters, while the revenue code goes whole
        // into NREC, which ties the account to its revenue.
        a.exec(t, kSqlNovaContaReceita,
               {{"codigo", proximo.tomar()},
                {"descricao", receitas.field("DESCR").asString().left(50)},
                {"nrec", receitas.field("CODIGO").asString()}});
    }
}

// Structure changes come first, because the data work handed to concluir fills columns added here
// and loads a list that needs the wider ones. Inside that work the order also counts: old accounts
// go before new ones are made, and the STN list is replaced before revenue codes are linked to it.
bool passo1(db::Database& banco)
{
    Atualizador a(banco);
    // TIPO_LAN_REC is added below as NOT NULL with no default, and it joins the primary key.
    // Emptying the table first means no existing row is left without a value for it.
    a.dados([&](db::Transaction& t) { a.exec(t, QStringLiteral("delete from TBRECEITAEXERCANT")); });
    a.adicionarColuna("TBRECEITAEXERCANT", "TIPO_LAN_REC", "INTEGER NOT NULL");
    const QStringList chave = {"RECEITA", "MMAA", "FONTE", "UND_GESTORA", "TIPO_LAN_REC"};
    // The comparison covers column order as well as names. When the key already has this shape it
    // is left alone, so repeating the step does not rebuild it.
    if (a.colunasRestricao("PK_TBRECEITAEXERCANT") != chave) {
        // A table can have only one primary key, so the old one must go before the new one is
        // created.
        a.soltarRestricao("TBRECEITAEXERCANT", "PK_TBRECEITAEXERCANT");
        a.criarRestricao("TBRECEITAEXERCANT", "PK_TBRECEITAEXERCANT", "PRIMARY KEY (" + chave.join(", ") + ")");
    }
    a.adicionarColuna("TBCAIXA", "FT_EXERCICIO", "INTEGER");
    a.adicionarColuna("TBEMPRESA", "DATA_PROCESSAMENTO", "DATE");
    // The shipped STN list carries its year and descriptions of up to 200
    // characters; the 2019 list makes the year compulsory.
    a.adicionarColuna("TBRECEITA_STNTCE", "ANO", "VARCHAR(4)");
    a.alargarTexto("TBRECEITA_STNTCE", "DESCRICAO", "VARCHAR", 200);

    a.concluir(1, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBEMPRESA set DATA_PROCESSAMENTO = '2018-01-01'"));
        a.exec(t, QStringLiteral("delete from TBTIPO_NF where CODIGO in (4, 5, 9, 10, 14) and UF = 'PB'"));
        a.exec(t, QStringLiteral("delete from TBTPPAGO"));
        // The subselect finds the accounts through TBPCONTAS, so this must run before those
        // accounts are deleted below; afterwards it would match nothing and leave the rows behind.
        a.exec(t, QStringLiteral("delete from TBRETENCAO_UG where PCONTAS in "
                                 "(select CODIGO from TBPCONTAS where TIPOCONTA = '2')"));
        a.exec(t, QStringLiteral("delete from TBRECEITACONTA"));
        a.exec(t, QStringLiteral("delete from TBPCONTAS where TIPOCONTA = '2'"));
        // Must follow the delete above: the new accounts are also of TIPOCONTA '2' and would be
        // removed with the old ones. Running afterwards also lets them reuse the codes just
        // released.
        contasDeReceita(a, t);

        // Each pair is an update of its own, matching the whole reference and not a prefix, so the
        // pair for '1721' leaves '172135' alone. Order shows in 245 and 246: 245 becomes 247
        // before 246 becomes 245. The other way round, rows from 246 would move on to 247 as well
        // and fall to the delete below.
        for (const auto& r : kReferencias1b)
            a.exec(t,
                   QStringLiteral("update TBEVENTO_CONTABIL set REFERENCIA = :para "
                                  "where EVENTO = 2 and REFERENCIA = :de"),
                   {{"de", r[0]}, {"para", r[1]}});
        // Runs after the renames, so it also removes rows that the loop has just moved to one of
        // these references, such as 247.
        a.exec(t, QStringLiteral("delete from TBEVENTO_CONTABIL where EVENTO = 2 and "
                                 "REFERENCIA in ('191', '193', '247', '791', '793', '8470')"));

        // Old links are cleared before the list they point to is emptied and reloaded. Clearing
        // them also lets the null test further down pick out codes with no match in the new list.
        a.exec(t, QStringLiteral("update TBRECEITA set CODIGOSTN = null"));
        a.exec(t, QStringLiteral("delete from TBRECEITA_STNTCE"));
        a.script(t, QStringLiteral("TBReceita_STNTCE_2018.sql"));
        // Needs the reloaded list, since the first and third statements link a code only if its
        // STN code exists there. A revenue code beginning 917180121 is linked to 17180121, the
        // eight digits after the 9. Codes beginning 99900000 are set directly, without that check.
        for (const QString& sql : kSqlLigarStn)
            a.exec(t, sql);
        db::Query soltas(a.banco(), &t);
        // What is still null here found no match in the new list. Codes starting with '9' are left
        // out, so an unmatched deduction stays in the table without a link.
        soltas.setSql(QStringLiteral("select CODIGO from TBRECEITA where VERSAO = 2 and CODIGOSTN is null "
                                     "and CODIGO not starting with '9' order by CODIGO"));
        soltas.open();
        for (; !soltas.eof(); soltas.next())
            a.execTolerante(t, QStringLiteral("delete from TBRECEITA where CODIGO = :c and VERSAO = 2"),
                            {{"c", soltas.field(0).asString()}});
    });
    return true;
}

// ---- step to 2

bool passo2(db::Database& banco)
{
    Atualizador a(banco);
    a.renomearColuna("TBCONTABIL_PCASP", "FEDERACAO", "RPPS");
    recarregarPlano(a, {QStringLiteral("TBCONTABIL_PCASP_2018.sql"), false, false, true, {}});
    // The chart reload has already run outside concluir, so there is no data work to pass along.
    a.concluir(2);
    return true;
}

// The step from 0 goes on with the step from 1 in the same run.
bool passo1e2(db::Database& banco)
{
    // passo2 runs only if passo1 returned true. passo1 concludes version 1 by itself, so a
    // database left at that point can go on through passo2 alone, which is registered separately.
    return passo1(banco) && passo2(banco);
}

bool passo3(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(3, [&](db::Transaction& t) {
        // Null needs its own test, because trim of null is null and comparing that with '' is not
        // true.
        a.exec(t, QStringLiteral("delete from TBCAIXA where TPPAGO is null or trim(TPPAGO) = ''"));
        // RDB$DATABASE is Firebird's one-row system table, so the select yields exactly one row,
        // or none when the pair 40/99 is already there. Repeating the step therefore adds no
        // duplicate.
        a.exec(t, QStringLiteral(R"(
insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO)
select '40', '99', 'SEM SUBELEMENTO' from RDB$DATABASE
 where not exists (select 1 from TBSUBELEMENTO where COD_ELEMENTO = '40' and COD_SUBELEMENTO = '99'))"));
    });
    return true;
}

// ---- step to 4: adjustment liquidations of carried-over commitments

const QString kSqlRestosComSaldo = QStringLiteral(R"(
select r.NEMP, r.ANO,
       (select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO_RP l
         where l.EMPENHO = r.NEMP and l.ANO = r.ANO) as LIQUIDADO,
       (select coalesce(sum(case c.TPLANCAMENTO when 1 then c.VL_PG_RPNP else -c.VL_PG_RPNP end), 0)
          from TBCAIXA c
         where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2
           and c.TPLANCAMENTO in (1, 2)) as PAGO
  from TBRESTOSAPG r
 where coalesce(r.VALOR_EMP, 0) - coalesce(r.VALOR_CANC_ANT, 0) - coalesce(r.VALOR_LIQ_ANT, 0) > 0
 order by r.ANO, r.NEMP)");

// The same :data fills both the liquidation date and the registration date, and OPERADOR 'AJUSTE'
// tells these rows from those entered by users.
const QString kSqlLiquidacaoAjuste = QStringLiteral(R"(
insert into TBLIQUIDACAO_RP (CODIGO, EMPENHO, ANO, DATA, DATACAD, VALOR, MMAA, OPERADOR, PARCELA, TIPO_NF)
values (:codigo, :empenho, :ano, :data, :data, :valor, :mmaa, 'AJUSTE', 1, 0))");

// Returns month and year as MMAAAA, such as 042018. The context value is used only if it has
// exactly six characters after trimming; otherwise the month and year come from TBNOTAS.
QString competenciaAtual(Atualizador& a, db::Transaction& t)
{
    QString c = ctx().CompetenciaAtual.trimmed();
    if (c.size() != 6)
        c = a.valor(t, QStringLiteral("select trim(MM) || trim(AA) from TBNOTAS")).asString();
    return c;
}

// Adds a liquidation wherever a carried-over commitment has more paid than liquidated. PAGO is the
// sum of entries of type 1 less those of type 2. With 500 paid, 100 taken back and 250 liquidated,
// the net 400 exceeds 250 and a liquidation of 150 is written. A second run would find 400 against
// 400 and add nothing.
bool passo4(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(4, [&](db::Transaction& t) {
        const QString mmaa = competenciaAtual(a, t);
        // QDate takes year, month, day, while the text has the month first: 042018 gives 2 April
        // 2018.
        const QDate dia2(mmaa.mid(2, 4).toInt(), mmaa.left(2).toInt(), 2);
        // coalesce makes the first code 1 when the table is empty. The maximum is read once, and
        // the loop counts on from it.
        int codigo = a.valor(t, QStringLiteral("select coalesce(max(CODIGO), 0) from TBLIQUIDACAO_RP")).asInt() + 1;
        db::Query q(a.banco(), &t);
        q.setSql(kSqlRestosComSaldo);
        q.open();
        for (; !q.eof(); q.next()) {
            const Currency liquidado = q.field("LIQUIDADO").asCurrency();
            const Currency pago = q.field("PAGO").asCurrency();
            // Skipping here, before codigo++ is evaluated, means only inserted rows use up a code.
            // It also keeps the inserted value strictly above zero.
            if (pago <= liquidado)
                continue;
            a.exec(t, kSqlLiquidacaoAjuste,
                   {{"codigo", codigo++},
                    {"empenho", q.field("NEMP").asInt()},
                    {"ano", q.field("ANO").asString()},
                    {"data", dia2},
                    {"valor", pago - liquidado},
                    {"mmaa", mmaa}});
        }
    });
    return true;
}

bool passo5(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBESTORNOEMP", "TIPO_MOTIVO", "INTEGER");
    // The new column is null in existing rows, so each of them gets reason 9. There is no
    // condition, so running the step again would overwrite other reasons too.
    a.concluir(5, [&](db::Transaction& t) { a.exec(t, QStringLiteral("update TBESTORNOEMP set TIPO_MOTIVO = 9")); });
    return true;
}

// Fills an empty FT_EXERCICIO from another row of the same type, commitment, year and instalment
// that has one. When there is no such row the subselect gives null and the row stays empty. first
// 1 keeps the subselect to a single value when several rows match.
const QString kSqlFonteExercicioRp = QStringLiteral(R"(
update TBCAIXA c set FT_EXERCICIO =
       (select first 1 x.FT_EXERCICIO from TBCAIXA x
         where x.RD = 2 and x.OE = 2 and x.TPLANCAMENTO = :tipo and x.NEMP_RP = c.NEMP_RP
           and x.ANO_RP = c.ANO_RP and x.PARCELA = c.PARCELA and x.FT_EXERCICIO is not null)
 where c.NEMP_RP is not null and c.FT_EXERCICIO is null and c.TPLANCAMENTO = :tipo)");

// Works from the specific to the general: budget commitments get 1, carried-over ones copy from a
// matching row, and then the rows with RD and OE both 1 get 1. Rows that fit none of these stay
// null for passo7.
bool passo6(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(6, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where NEMP is not null "
                                 "and (FT_EXERCICIO = 2 or FT_EXERCICIO is null)"));
        // Types 1 and 2 are filled separately, because the statement looks for its source value
        // only among rows of the same type.
        a.exec(t, kSqlFonteExercicioRp, {{"tipo", 1}});
        a.exec(t, kSqlFonteExercicioRp, {{"tipo", 2}});
        a.exec(t,
               QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where RD = 1 and OE = 1 and FT_EXERCICIO is null"));
    });
    return true;
}

bool passo7(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(7, [&](db::Transaction& t) {
        // Sets whatever passo6 could not determine. It has to come after that step: the copy
        // between carried-over rows only touches nulls, and this leaves none.
        a.exec(t, QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where FT_EXERCICIO is null"));
    });
    return true;
}

bool passo8(db::Database& banco)
{
    Atualizador a(banco);
    a.soltarColuna("TBINFOR_REORGF", "UO_RPPS");
    a.concluir(8, [&](db::Transaction& t) {
        // Same update as in passo7, here for rows written with a null since then; if there are
        // none it changes nothing.
        a.exec(t, QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where FT_EXERCICIO is null"));
        // Both CODIGO and EVENTO must match, so if code 188 belongs to a rule of another event,
        // that rule is left as it is.
        a.exec(t, QStringLiteral(
                      "update TBEVENTO_CONTABIL set CONTA_DEB = '349910000' where CODIGO = 188 and EVENTO = 25"));
    });
    return true;
}

// Signature images beside the program: a fixed word naming the signer and
// the work unit's two-character code.
bool passo9(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBEMPRESA", "IMG_CONTADOR", "VARCHAR(20)");
    a.adicionarColuna("TBEMPRESA", "IMG_GESTOR", "VARCHAR(20)");
    // With two characters at most, the longer name, "contador" plus the code, has ten and fits the
    // VARCHAR(20) columns. A unit whose name begins with 02 gives contador02 and gestor02, stored
    // without a file extension.
    const QString unidade = ctx().NomeUnidadeTrabalho.left(2);
    a.concluir(9, [&](db::Transaction& t) {
        // There is no where clause, so each row of TBEMPRESA gets the same two names.
        a.exec(t, QStringLiteral("update TBEMPRESA set IMG_CONTADOR = :c, IMG_GESTOR = :g"),
               {{"c", QStringLiteral("contador") + unidade}, {"g", QStringLiteral("gestor") + unidade}});
    });
    return true;
}

const QString kSqlTabelaDivida = QStringLiteral(R"(
CREATE TABLE TBDIVIDACONSOLIDADA (
    ID_DIVIDA           INTEGER        NOT NULL,
    UND_GESTORA         VARCHAR(6)     NOT NULL,
    NUMERO              VARCHAR(15)    NOT NULL,
    DATA                DATE           NOT NULL,
    ANO                 VARCHAR(4)     NOT NULL,
    ORIGEM              VARCHAR(120)   NOT NULL,
    CONTABIL_PCASP      VARCHAR(9)     NOT NULL,
    VALOR_PRINCIPAL     NUMERIC(15,2)  NOT NULL,
    VALOR_ENTE          NUMERIC(15,2)  NOT NULL,
    VALOR_SEGURADO      NUMERIC(15,2)  NOT NULL,
    VALOR_ACRESCIMOS    NUMERIC(15,2)  NOT NULL,
    VALOR_CANCELADO     NUMERIC(15,2)  NOT NULL,
    INDICE_ATUALIZACAO  NUMERIC(5,2)   NOT NULL,
    FORNECEDOR          VARCHAR(14)    NOT NULL,
    NUMERO_PARCELAS     INTEGER,
    DIA_VENCIMENTO      INTEGER,
    DESCRICAO           VARCHAR(255),
    TIPO                INTEGER        NOT NULL,
    CONSTRAINT PK_TBDIVIDACONSOLIDADA PRIMARY KEY (ID_DIVIDA)
))");

// The table must exist before its constraints, and its primary key before TBEMPENHO and
// TBRESTOSAPG can refer to ID_DIVIDA. The foreign key names are cut to 31 characters, the classic
// Firebird limit for identifiers, so they have to be written in exactly this shortened form
// wherever they are used.
bool passo10(db::Database& banco)
{
    Atualizador a(banco);
    a.criarTabela("TBDIVIDACONSOLIDADA", kSqlTabelaDivida);
    a.criarRestricao("TBDIVIDACONSOLIDADA", "FK_TBDIVIDACONSOLIDADA_TBCONTAB",
                     "FOREIGN KEY (CONTABIL_PCASP) REFERENCES TBCONTABIL_PCASP (CODIGO)");
    // A debt number may return in another year but not within the same one, even under a different
    // UND_GESTORA, which is not part of this key.
    a.criarRestricao("TBDIVIDACONSOLIDADA", "UNQ1_TBDIVIDACONSOLIDADA", "UNIQUE (NUMERO, ANO)");
    // With the cascade, a corrected CPFCNPJ in TBFORNEC is carried into the debts instead of being
    // refused because they refer to it.
    a.criarRestricao("TBDIVIDACONSOLIDADA", "FK_TBDIVIDACONSOLIDADA_TBFORNEC",
                     "FOREIGN KEY (FORNECEDOR) REFERENCES TBFORNEC (CPFCNPJ) ON UPDATE CASCADE");
    a.criarRestricao("TBDIVIDACONSOLIDADA", "FK_TBDIVIDACONSOLIDADA_TBEMPRES",
                     "FOREIGN KEY (UND_GESTORA) REFERENCES TBEMPRESA (UND_GESTORA)");
    // The column accepts null, and a foreign key does not check nulls, so existing commitments
    // remain valid without a debt.
    a.adicionarColuna("TBEMPENHO", "DIVIDACONSOLIDADA", "INTEGER");
    a.criarRestricao("TBEMPENHO", "FK_TBEMPENHO_TBDIVIDACONSOLIDAD",
                     "FOREIGN KEY (DIVIDACONSOLIDADA) REFERENCES TBDIVIDACONSOLIDADA (ID_DIVIDA)");
    a.adicionarColuna("TBRESTOSAPG", "DIVIDACONSOLIDADA", "INTEGER");
    a.criarRestricao("TBRESTOSAPG", "FK_TBRESTOSAPG_TBDIVIDACONSOLID",
                     "FOREIGN KEY (DIVIDACONSOLIDADA) REFERENCES TBDIVIDACONSOLIDADA (ID_DIVIDA)");
    a.concluir(10, [&](db::Transaction& t) {
        inserirRegra(a, t, {223, 25, "332311100", "213110199", "40", "2018-05-22"});
        // Matches whole references, so the rule with reference 40 added just above is not
        // affected, nor is a longer reference that merely begins with 71.
        a.exec(t, QStringLiteral("update TBEVENTO_CONTABIL set CONTA_DEB = '300000000' where EVENTO = 25 "
                                 "and REFERENCIA in ('71', '72', '73', '74', '76', '77', '91')"));
    });
    return true;
}

} // namespace

// Each key is the version its step leads to. Key 1 is the exception in that its function carries
// on to version 2, while key 2 serves a database already at version 1. Assigning through []
// replaces an entry already held under the same number.
void registrarPassos01a10(std::map<int, PassoVersao>& p)
{
    p[1] = passo1e2;
    p[2] = passo2;
    p[3] = passo3;
    p[4] = passo4;
    p[5] = passo5;
    p[6] = passo6;
    p[7] = passo7;
    p[8] = passo8;
    p[9] = passo9;
    p[10] = passo10;
}

} // namespace tavrin::versoes
