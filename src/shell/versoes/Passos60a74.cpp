// Steps to versions 60 to 74 (the 2021 exercise and the 2022 lists): the
// 2021 reference reloads, payroll-group keys, FUNDEB inputs, carried-over
// commitment balances, the fontes and revenue codes of 2022 and the MSC
// columns of cash and journal rows.
#include "db/DbError.h"
#include "db/Query.h"
#include "shell/versoes/Passos.h"

#include <QDate>

namespace tavrin::versoes {

namespace {

// Pairs of fonte code and new description, applied by passo60 as one update per pair. The update
// filters on CODIGO alone, so each VERSAO of a code gets the same text, and a code absent from
// TBFONTE changes nothing.
const char* const kDescricoes2021[][2] = {
    {"112", "Transferências do FUNDEB - Impostos 70%"},
    {"113", "Transferências do FUNDEB - Impostos 30%"},
    {"114", "Transferências do FUNDEB 70% – Complementação da União - VAAF"},
    {"115", "Transferências do FUNDEB 30% – Complementação da União - VAAF"},
    {"125", "Transferências de Convênios ou de Contratos de Repasse vinculados à Educação"},
    {"140", "Royalties do Petróleo Vinculados à Educação"},
    {"190", "Outros Recursos Vinculados à Educação"},
    {"214", "Transferências Fundo a Fundo Recursos SUS provenientes Gov. Fed.-Bloc. Manut.Ações Serv. Púb. Saúde"},
    {"215", "Transferências Fundo a Fundo Recursos SUS provenientes Gov. Fed.-Bloc. Estrut.Rede Serv. Púb. Saúde"},
    {"240", "Royalties do Petróleo vinculados à Saúde"},
    {"290", "Outros Recursos Vinculados à Saúde"},
    {"410", "Recursos vinculados ao RPPS - Fundo em Capitalização (Plano Previdenciário)"},
    {"420", "Recursos vinculados ao RPPS - Fundo em Repartição (Plano Financeiro)"},
    {"990", "Outros Recursos Vinculados"},
};

// OPERADOR and ATIVA are fixed in the text; the version is a parameter because TBFONTE can hold
// one code under several versions.
const QString kSqlFonte = QStringLiteral(R"(
insert into TBFONTE (CODIGO, DESCR, DATACAD, OPERADOR, ATIVA, VERSAO)
values (:codigo, :descr, :datacad, 'Quintaleva', 'S', :versao))");

// The result of execTolerante is dropped here, so the calling step goes on in the same transaction
// whether or not the row went in. The description is converted from UTF-8 because it carries
// accented letters.
void inserirFonteTolerante(Atualizador& a, db::Transaction& t, const char* codigo, const char* descr,
                           const QDate& datacad, int versao)
{
    a.execTolerante(
        t, kSqlFonte,
        {{"codigo", codigo}, {"descr", QString::fromUtf8(descr)}, {"datacad", datacad}, {"versao", versao}});
}

// Reloads the 2021 reference lists and removes the TIPOCC structures. The reloads depend on the
// year and the removals do not, so a database of another year still loses those columns and still
// reaches concluir. Each removal first looks for its object, which lets the step run again after
// stopping part of the way.
bool passo60(db::Database& banco)
{
    Atualizador a(banco);
    if (a.ano("2021")) {
        // The key has to be gone before TBRECEITA_STNTCE is emptied, or revenue rows that name its
        // codes would block the delete. It comes back only after the reload and the clearing of
        // unmatched codes.
        a.soltarRestricao("TBRECEITA", "FK_TBRECEITA_TBRECEITA_STNTCE");
        a.dados([&](db::Transaction& t) {
            inserirFonteTolerante(a, t, "118", "Transferências do FUNDEB 70% – Complementação da União - VAAT",
                                  QDate(2021, 1, 1), 2);
            inserirFonteTolerante(a, t, "119", "Transferências do FUNDEB 30% – Complementação da União - VAAT",
                                  QDate(2021, 1, 1), 2);
            a.execTolerante(t, QStringLiteral("delete from TBFONTE where CODIGO = '199'"));
            for (const auto& d : kDescricoes2021)
                a.exec(t, QStringLiteral("update TBFONTE set DESCR = :d where CODIGO = :c"),
                       {{"c", d[0]}, {"d", QString::fromUtf8(d[1])}});
            a.exec(t, QStringLiteral("delete from TBRECEITA_STNTCE"));
            a.script(t, QStringLiteral("TBRECEITA_STN_2021.sql"));
            // Clears each CODIGOSTN that the reloaded list no longer has. A single unmatched code
            // left in TBRECEITA would make the database refuse the foreign key created next, while
            // a null passes it.
            a.exec(t, QStringLiteral("update TBRECEITA r set CODIGOSTN = null where CODIGOSTN is not null and "
                                     "not exists (select 1 from TBRECEITA_STNTCE s where s.CODIGO = r.CODIGOSTN)"));
        });
        a.criarRestricao("TBRECEITA", "FK_TBRECEITA_TBRECEITA_STNTCE", kChaveReceitaStn);
        recarregarPlano(a, {QStringLiteral("TBCONTABIL_PCASP_2021.sql"),
                            true,
                            true,
                            false,
                            {{"CONTA_DEB", "324910000", "324210000"}}});
    }
    // The constraint goes before the table, since Firebird does not drop a table that a foreign
    // key still references.
    if (a.restricao("FK_TBCONTABIL_PCASP_TBTIPOCC"))
        a.tolerante(QStringLiteral("ALTER TABLE TBCONTABIL_PCASP DROP CONSTRAINT FK_TBCONTABIL_PCASP_TBTIPOCC"));
    if (a.tabela("TBTIPOCC_PCASP"))
        a.tolerante(QStringLiteral("DROP TABLE TBTIPOCC_PCASP"));
    for (const char* c : {"TIPOCC", "DESCRICAOCC"})
        if (a.coluna("TBLANCONTABIL", c))
            a.tolerante(QStringLiteral("ALTER TABLE TBLANCONTABIL DROP %1").arg(c));
    a.concluir(60, [&](db::Transaction& t) {
        // This return leaves only the lambda: for another year the templates stay as they are, but
        // concluir has still been called for version 60.
        if (!a.ano("2021"))
            return;
        a.exec(t, QStringLiteral("delete from TBTEMPLATE_MSC"));
        a.script(t, QStringLiteral("TBTEMPLATE_MSC_2021.sql"));
        a.exec(t, QStringLiteral("delete from TBSUBELEMENTO_STN"));
        a.script(t, QStringLiteral("TBSUBELEMENTO_STN_2021.sql"));
    });
    return true;
}

// Points event 188 at a new debit account and gives both company dates a starting value. The dates
// are filled only where null, so a date already set is kept, also when the step runs twice.
bool passo61(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(61, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBEVENTO_CONTABIL set CONTA_DEB = '237210300' where CODIGO = 188"));
        a.exec(t, QStringLiteral(
                      "update TBEMPRESA set DATA_PROCESSAMENTO = '2021-01-01' where DATA_PROCESSAMENTO is null"));
        a.exec(t, QStringLiteral("update TBEMPRESA set DATA_ENVIO_TCE = '2021-01-01' where DATA_ENVIO_TCE is null"));
    });
    return true;
}

// Brings back code 199, which passo60 deletes, with a new description. It relies on running after
// that step: in the reverse order the delete would take away the row inserted here.
bool passo62(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(62, [&](db::Transaction& t) {
        if (a.ano("2021"))
            inserirFonteTolerante(a, t, "199", "Recursos Oriundos de Precatórios do Fundef", QDate(2021, 1, 1), 2);
    });
    return true;
}

// Widens the key of TBGRUPOFOLHA from the code to code plus UND_GESTORA, so that two units can use
// the same group code. The foreign key of TBLIQUIDACAO is dropped first, because Firebird keeps a
// primary key from being dropped while a foreign key depends on it.
bool passo63(db::Database& banco)
{
    Atualizador a(banco);
    a.soltarRestricao("TBLIQUIDACAO", "FK_TBLIQUIDACAO_TBGRUPOFOLHA");
    const QStringList chave = {"CODIGO", "UND_GESTORA"};
    // The column list of the present key tells whether the change was already made. If not, the
    // order matters: rows with a null UND_GESTORA are deleted, then the column is made not null,
    // and only then can it join a primary key.
    if (a.colunasRestricao("PK_TBGRUPOFOLHA") != chave) {
        a.dados([&](db::Transaction& t) {
            a.exec(t, QStringLiteral("delete from TBGRUPOFOLHA where UND_GESTORA is null"));
        });
        a.definirNaoNula("TBGRUPOFOLHA", "UND_GESTORA", true);
        a.soltarRestricao("TBGRUPOFOLHA", "PK_TBGRUPOFOLHA");
        a.criarRestricao("TBGRUPOFOLHA", "PK_TBGRUPOFOLHA", "PRIMARY KEY (CODIGO, UND_GESTORA)");
    }
    a.concluir(63);
    return true;
}

// One list of names drives both the new columns and their zero fill, so a name added to it gets
// both. The fill has no condition: running the step again sets values entered meanwhile back to
// 0.00.
bool passo64(db::Database& banco)
{
    Atualizador a(banco);
    const char* novas[] = {"VL_SUPER_FUNDEB_EXERC_ANT",    "VL_SUPER_FUNDEB_OUTROS_EXERC", "VL_SUP_PERMIT_EA_FUNDEB",
                           "VL_SUP_PERMIT_EA_COMPL",       "VL_NAO_APLIC_EA_FUNDEB",       "VL_NAO_APLIC_EA_COMPL",
                           "VL_SUP_APLIC_ATE_QUAD_FUNDEB", "VL_SUP_APLIC_ATE_QUAD_COMP",   "VL_SUP_AP_ATE_QD_LT_FUNDEB",
                           "VL_SUP_AP_APOS_QD_FUNDEB",     "VL_SUP_AP_APOS_QD_COMPL"};
    for (const char* c : novas)
        a.adicionarColuna("TBINFOR_REORGF", c, "NUMERIC(15,2)");
    a.concluir(64, [&](db::Transaction& t) {
        for (const char* c : novas)
            a.exec(t, QStringLiteral("update TBINFOR_REORGF set %1 = 0.00").arg(c));
    });
    return true;
}

// Processed balance of a carried-over commitment over its rows: the smaller
// of what is committed and not cancelled or paid, and what is liquidated and
// not paid.
const QString kSaldoProcessado = QStringLiteral(R"(
minvalue(
  (select sum(coalesce(x.VALOR_EMP, 0) - coalesce(x.VALOR_CANC_ANT, 0) - coalesce(x.VALOR_PG_ANT, 0))
     from TBRESTOSAPG x where x.NEMP = %1.NEMP and x.ANO = %1.ANO),
  (select sum(coalesce(x.VALOR_LIQ_ANT, 0) - coalesce(x.VALOR_PG_ANT, 0))
     from TBRESTOSAPG x where x.NEMP = %1.NEMP and x.ANO = %1.ANO)))");

// Marks cancellations of liquidated commitments that have no processed balance left. With 100
// committed, 40 liquidated and 40 paid, the balance is the smaller of 60 and 0, so the row becomes
// 'S'. With 70 liquidated it is the smaller of 60 and 30, so it stays 'N'. A cancellation whose
// commitment has no row in TBRESTOSAPG also becomes 'S'.
bool passo65(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBCANCEL_RESTOS", "LIQUIDADO_EXRC", "VARCHAR(1)");
    a.concluir(65, [&](db::Transaction& t) {
        // Sets every row to 'N' first, so the second update has to find only the exceptions and no
        // existing row is left null.
        a.exec(t, QStringLiteral("update TBCANCEL_RESTOS set LIQUIDADO_EXRC = 'N'"));
        a.exec(t, QStringLiteral(R"(
update TBCANCEL_RESTOS c set LIQUIDADO_EXRC = 'S'
 where c.LIQUIDADO = 'S'
   and not exists (select 1 from TBRESTOSAPG r where r.NEMP = c.NEMP and r.ANO = c.ANO and %1 > 0))")
                      .arg(kSaldoProcessado.arg(QStringLiteral("r"))));
    });
    return true;
}

// Sub-element '00' rows of an expense nature that has other sub-elements.
const QString kSubelementoGenerico = QStringLiteral(R"(
select 1 from TBSUBELEMENTO_STN s
 where s.SUBELEMENTO = '00'
   and (select count(*) from TBSUBELEMENTO_STN o where o.NDESP = s.NDESP) > 1
   and substring(%1.NDESP from 1 for 6) || %1.SUBELEMENTO_STN = s.NDESP || s.SUBELEMENTO)");

// Moves commitments off the generic sub-element '00' wherever the expense nature offers another
// one, then deactivates those '00' rows. NDESP '3190130000' with '00' matches nature '319013' and
// becomes '02'; '3390390000' with '00' would become '99'. A nature whose only sub-element is '00'
// keeps it, both in the commitments and as an active row.
bool passo66(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(66, [&](db::Transaction& t) {
        for (const char* tabela : {"TBEMPENHO", "TBRESTOSAPG"}) {
            // The update gives its table no alias, so the table name itself qualifies the outer
            // columns inside the subquery.
            const QString generico = kSubelementoGenerico.arg(QLatin1String(tabela));
            a.exec(t, QStringLiteral("update %1 set SUBELEMENTO_STN = case when NDESP in ('3190130000', '3390130000') "
                                     "then '02' else '99' end where exists (%2)")
                          .arg(tabela, generico));
        }
        // Uses the same count test as the updates above, so a '00' row is deactivated only where
        // its commitments have been moved.
        a.exec(t, QStringLiteral(R"(
update TBSUBELEMENTO_STN s set ATIVA = 'N'
 where s.SUBELEMENTO = '00' and (select count(*) from TBSUBELEMENTO_STN o where o.NDESP = s.NDESP) > 1)"));
    });
    return true;
}

// Splits each carried-over commitment into a processed and an unprocessed part. With 100
// committed, 10 cancelled, 60 liquidated and 20 paid, VALOR_RP_P is the smaller of 70 and 40, so
// 40, and VALOR_RP_NP is 100 - 10 - 60 = 30; together they make the 70 still unpaid. The floor of
// 0 covers liquidations above the uncancelled amount. Both sums run over all rows with the same
// NEMP and ANO, so each such row holds the whole total, not a share.
bool passo67(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBRESTOSAPG", "VALOR_RP_P", "NUMERIC(15,2)");
    a.adicionarColuna("TBRESTOSAPG", "VALOR_RP_NP", "NUMERIC(15,2)");
    a.concluir(67, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral(R"(
update TBRESTOSAPG r set
  VALOR_RP_P = %1,
  VALOR_RP_NP = maxvalue(0, (select sum(coalesce(x.VALOR_EMP, 0) - coalesce(x.VALOR_CANC_ANT, 0)
                                        - coalesce(x.VALOR_LIQ_ANT, 0))
                               from TBRESTOSAPG x where x.NEMP = r.NEMP and x.ANO = r.ANO)))")
                      .arg(kSaldoProcessado.arg(QStringLiteral("r"))));
    });
    return true;
}

// Tables whose rows name a fonte by its code.
const char* const kUsosFonte[][2] = {
    {"TBLOADESPESAS", "FONTE"},  {"TBEMPENHO", "FONTE"},         {"TBRESTOSAPG", "FONTE"},
    {"TBDECRETO", "FONTE"},      {"TBREMANEJAMENTO", "FONTE"},   {"TBLOARECEITA", "FONTE"},
    {"TBRECEITAFONTE", "FONTE"}, {"TBCAIXA", "TPPAGO"},          {"TBTPPAGO", "TPPAGO"},
    {"TBRESERVAORC", "FONTE"},   {"TBDESPESAEXERCANT", "FONTE"}, {"TBRECEITAEXERCANT", "FONTE"},
};

// Looks through kUsosFonte and stops at the first table with a match. Table and column names are
// put into the SQL text, which works because they come from that fixed list; the code goes in as a
// parameter. A table that starts to store fonte codes must be added to the list, or its rows will
// not count as use.
bool fonteEmUso(Atualizador& a, db::Transaction& t, const QString& codigo)
{
    for (const auto& u : kUsosFonte)
        if (a.valor(t, QStringLiteral("select count(*) from %1 where %2 = :c").arg(u[0], u[1]), {{"c", codigo}})
                .asInt() > 0)
            return true;
    return false;
}

// Derives ESPECIALIDADE from the fonte, then clears code 540 out of the way before loading the
// 2022 list. A FONTE of '111' gives 1, '211' gives 2, '118' gives 3; other codes and null give 0.
bool passo68(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBLOADESPESAS", "ESPECIALIDADE", "INTEGER");
    a.concluir(68, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral(R"(
update TBLOADESPESAS set ESPECIALIDADE = case
    when FONTE in ('111', '150') then 1
    when FONTE in ('211', '250') then 2
    when FONTE in ('112', '114', '118', '151') then 3
    else 0 end)"));
        // A fonte still named by movement rows keeps its rows under another code.
        const bool removida = !fonteEmUso(a, t, QStringLiteral("540")) &&
                              a.execTolerante(t, QStringLiteral("delete from TBFONTE where CODIGO = '540'"));
        // Reached when 540 is in use or its delete did not succeed. The rename is decided per
        // VERSAO: a version that already has a 999 row keeps its 540, which avoids two rows with
        // the same code and version.
        if (!removida)
            a.exec(t, QStringLiteral(R"(
update TBFONTE f set CODIGO = '999'
 where CODIGO = '540' and not exists (select 1 from TBFONTE n where n.CODIGO = '999' and n.VERSAO = f.VERSAO))"));
        a.script(t, QStringLiteral("TBFonte_2022.sql"));
    });
    return true;
}

bool passo69(db::Database& banco)
{
    Atualizador a(banco);
    const char* const fontes[][2] = {
        {"575", "Outras Transferências de Convênios e Instrumentos Congêneres vinculados à Educaçã"},
        {"576", "Transferências de Recursos dos Estados para programas de educação"},
        {"636", "Outras Transferências de Convênios e Instrumentos Congêneres vinculados à Saúde"},
        {"661", "Transferência de Recursos dos Fundos Estaduais de Assistência Social"},
        {"708", "Transferência da União Referente à Compensação Financeira de Recursos Minerais"},
        {"709", "Transferência da União referente à Compensação Financeira de Recursos Hídricos"},
        {"710", "Transferência Especial dos Estados"},
        {"761", "Recursos vinculados ao Fundo de Combate e Erradicação da Pobreza"},
    };
    a.concluir(69, [&](db::Transaction& t) {
        for (const auto& f : fontes)
            inserirFonte(a, t, {f[0], f[1], "2022-01-01", "Quintaleva", "S", 3});
    });
    return true;
}

// Deletes before loading, so running it again does not double the version 3 codes; earlier
// versions stay. Any revenue budget already entered for 2022 is deleted with them.
bool passo70(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(70, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("delete from TBLOARECEITA where ANOLOA = '2022'"));
        a.exec(t, QStringLiteral("delete from TBRECEITA where VERSAO = 3"));
        a.script(t, QStringLiteral("TBReceita_2022.sql"));
    });
    return true;
}

// Needs the version 3 codes that passo70 loads: without them the "not exists" would hold for every
// row and empty RECEITA. A row with VERSAO_REC 2 goes even if its code exists in version 3, while
// a null VERSAO_REC is judged by its code alone.
bool passo71(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(71, [&](db::Transaction& t) {
        if (a.ano("2021"))
            a.exec(t, QStringLiteral(R"(
delete from RECEITA p
 where p.VERSAO_REC < 3
    or not exists (select 1 from TBRECEITA r where r.CODIGO = p.CODIGO and r.VERSAO = 3))"));
    });
    return true;
}

bool passo72(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBCAIXA", "CO", "VARCHAR(4)");
    a.adicionarColuna("TBCAIXA", "FONTEORIGEM", "VARCHAR(3)");
    a.adicionarColuna("TBCAIXA", "REF_EXTRA", "INTEGER");
    a.adicionarColuna("TBCAIXA", "ID_ANT", "INTEGER");
    a.adicionarColuna("TBCAIXA", "ANO_RD_EXTRA", "VARCHAR(4)");
    a.adicionarColuna("TBEMPENHO", "CO", "VARCHAR(4)");
    // Nullable from the start: the next step wants it so, and existing
    // carried-over commitments have no value for it.
    a.adicionarColuna("TBRESTOSAPG", "CO", "VARCHAR(4)");
    a.adicionarColuna("TBRESTOSAPG", "FONTE_ANT", "VARCHAR(3)");
    // Existing rows start with their present FONTE as the former one, so a later change of FONTE
    // leaves the old code readable here.
    a.concluir(72, [&](db::Transaction& t) { a.exec(t, QStringLiteral("update TBRESTOSAPG set FONTE_ANT = FONTE")); });
    return true;
}

// Makes CO nullable where an earlier database has it as not null. The column is dropped and added
// again, which loses its values, so this happens only when it really is not null; after passo72
// the nullable column is left alone.
bool passo73(db::Database& banco)
{
    Atualizador a(banco);
    if (a.coluna("TBRESTOSAPG", "CO") && a.naoNula("TBRESTOSAPG", "CO"))
        a.soltarColuna("TBRESTOSAPG", "CO");
    a.adicionarColuna("TBRESTOSAPG", "CO", "VARCHAR(4)");
    a.concluir(73);
    return true;
}

bool passo74(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBLANCONTABIL", "MSC_CO", "VARCHAR(4)");
    a.concluir(74);
    return true;
}

} // namespace

// Each key must be the version number its step passes to concluir. The map keeps its keys in
// ascending order, whatever the order of these lines.
void registrarPassos60a74(std::map<int, PassoVersao>& p)
{
    p[60] = passo60;
    p[61] = passo61;
    p[62] = passo62;
    p[63] = passo63;
    p[64] = passo64;
    p[65] = passo65;
    p[66] = passo66;
    p[67] = passo67;
    p[68] = passo68;
    p[69] = passo69;
    p[70] = passo70;
    p[71] = passo71;
    p[72] = passo72;
    p[73] = passo73;
    p[74] = passo74;
}

} // namespace tavrin::versoes
