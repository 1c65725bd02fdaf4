/*
 * Adds revenue codes, ledger accounts and bank balances to a year's database through SQL, inside
 * the caller's transaction. A revenue code is inserted only where it is not there yet, while an
 * account is made by copying a model row of TBPCONTAS and changing what must differ. Looking up
 * the bank account of a group and fonte tries the in-memory model, then the database, and creates
 * the account last. The functions that insert also add the row counts to the caller's
 * ResumoGeracao. Keys come from the highest one visible in the transaction, so each insert must
 * run before the next key is read.
 */
#include "CodigosReceitaAno.h"
#include "ModeloAno.h"

#include "GeradorAno.h"

#include "db/Database.h"

namespace tavrin::gerador {

namespace {

// CODCONTA is copied unchanged, so the new account shares the model's account in the older chart
// and needs no TBCONTABIL row of its own. Only the key, the description and NREC differ from the
// model.
const QString kSqlContaReceitaCodigos = QStringLiteral(R"(
insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, GRUPOPCASP, DESCRICAO, ACEITALAN, EXTRAORC, RPEXERCICIO,
                       BANCO, AGENCIA, CONTA, NS, CA, GRUPO_CONTA, SAGRESREC, SAGRESDESP, TIPOCONTA, TRANSFERENCIA,
                       DATACAD, NREC, RETENCAO, FUNCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, ANO_RP, TIPO_CC)
select cast(:codigo as integer), CODCONTA, CONTABIL_PCASP, GRUPOPCASP, cast(:descr as varchar(50)), ACEITALAN,
       EXTRAORC, RPEXERCICIO, BANCO, AGENCIA, CONTA, NS, CA, GRUPO_CONTA, SAGRESREC, SAGRESDESP, TIPOCONTA,
       TRANSFERENCIA, DATACAD, cast(:nrec as varchar(10)), RETENCAO, FUNCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT,
       ANO_RP, TIPO_CC
  from TBPCONTAS
 where CODIGO = :modelo)");

// Unlike a revenue account, a bank account gets its own CODCONTA: the first seven digits of
// CONTABIL_PCASP followed by the key padded to four. Key 57 ends it in 0057 and gives the account
// number 000000100057. The cast to varchar(4) limits keys to four digits.
const QString kSqlContaBanco = QStringLiteral(R"(
insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, GRUPOPCASP, DESCRICAO, ACEITALAN, EXTRAORC, RPEXERCICIO,
                       BANCO, AGENCIA, CONTA, NS, CA, GRUPO_CONTA, SAGRESREC, SAGRESDESP, TIPOCONTA, TRANSFERENCIA,
                       DATACAD, NREC, RETENCAO, FUNCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, ANO_RP, TIPO_CC)
select cast(:codigo as integer),
       cast(substring(CONTABIL_PCASP from 1 for 7) || lpad(cast(:codigo as varchar(4)), 4, '0') as varchar(11)),
       CONTABIL_PCASP, GRUPOPCASP,
       cast('BANCO DO BRASIL - FONTE ' || cast(:fonte as varchar(3)) || ' - GRUPO ' || GRUPO_CONTA as varchar(50)),
       ACEITALAN, EXTRAORC, RPEXERCICIO, BANCO, AGENCIA,
       lpad(cast(100000 + cast(:codigo as integer) as varchar(12)), 12, '0'), NS, CA, GRUPO_CONTA, SAGRESREC, SAGRESDESP,
       TIPOCONTA, TRANSFERENCIA, DATACAD, NREC, RETENCAO, FUNCAO, MMAA, TPESPECIAL, OPERADOR, cast(:codigo as integer),
       ANO_RP, TIPO_CC
  from TBPCONTAS
 where CODIGO = :modelo)");
// The account of the older chart of a bank account made like another.
const QString kSqlContabilBanco = QStringLiteral(R"(
insert into TBCONTABIL (CODCONTA, DESCRICAO, TIPOCONTA, TSC, DATACAD, NS, MMAA, ACEITALAN, DESCFUNCAO, OPERADOR)
select n.CODCONTA, n.DESCRICAO, k.TIPOCONTA, k.TSC, k.DATACAD, k.NS, k.MMAA, k.ACEITALAN, n.DESCRICAO, k.OPERADOR
  from TBPCONTAS n join TBPCONTAS m on m.CODIGO = :modelo join TBCONTABIL k on k.CODCONTA = m.CODCONTA
 where n.CODIGO = :codigo)");

// Keeps the count per table and the grand total in step; a table not counted before starts from
// zero.
void contar(ResumoGeracao& r, const QString& tabela, std::int64_t n)
{
    r.linhasPorTabela[tabela] += n;
    r.linhas += n;
}

// Registers one code in one edition. RDB$DATABASE holds a single row, so each select yields one
// row, or none when the code is already there; an existing row keeps its description and link.
void gravarCodigo(db::Database& banco, db::Transaction& t, int ano, const QString& codigo, const QString& stn,
                  const QString& descr, int versao, ResumoGeracao& r)
{
    const db::Params p{
        {"codigo", codigo}, {"stn", stn}, {"descr", descr}, {"ano", QString::number(ano)}, {"versao", versao}};
    // The STN code is looked up without the edition, so editions that link to the same code share
    // one row.
    contar(r, QStringLiteral("TBRECEITA_STNTCE"),
           banco.execute(QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                                        "select cast(:stn as varchar(10)), cast(:descr as varchar(120)), 'S', "
                                        "cast(:ano as varchar(4)) from RDB$DATABASE where not exists "
                                        "(select 1 from TBRECEITA_STNTCE where CODIGO = :stn)"),
                         p, &t));
    // Here the edition is part of the test, which lets the same revenue code stand once per
    // edition with a different STN link in each.
    contar(r, QStringLiteral("TBRECEITA"),
           banco.execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) "
                                        "select cast(:codigo as char(10)), cast(:descr as varchar(120)), "
                                        "cast(:stn as varchar(10)), 'S', cast(:versao as integer) "
                                        "from RDB$DATABASE where not exists (select 1 from TBRECEITA "
                                        "where CODIGO = :codigo and VERSAO = :versao)"),
                         p, &t));
}

} // namespace

// For code 1718012100 with STN code 1718012101, edition 1 links the code to itself and edition
// kVersaoReceitaFiscal links it to 1718012101, which makes up to two rows in each of the two
// tables.
void cadastrarReceita(db::Database& banco, db::Transaction& t, int ano, const QString& codigo, const QString& stn,
                      const QString& descr, ResumoGeracao& r)
{
    gravarCodigo(banco, t, ano, codigo, codigo, descr, 1, r);
    gravarCodigo(banco, t, ano, codigo, stn, descr, kVersaoReceitaFiscal, r);
}

// Writes the kVersaoReceitaFiscal edition alone, leaving edition 1 without the code if it was not
// there.
void cadastrarCodigoReceita(db::Database& banco, db::Transaction& t, int ano, const QString& codigo, const QString& stn,
                            const QString& descr, ResumoGeracao& r)
{
    gravarCodigo(banco, t, ano, codigo, stn, descr, kVersaoReceitaFiscal, r);
}

std::int64_t contaReceitaComo(db::Database& banco, db::Transaction& t, int modelo, const QString& codigo,
                              const QString& descr, ResumoGeracao& r)
{
    // The highest key of the whole table counts here, including those from 10000 up, since this
    // key does not go into a four-digit CODCONTA.
    const std::int64_t chave =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from TBPCONTAS"), {}, &t).asInteger();
    contar(r, QStringLiteral("TBPCONTAS"),
           banco.execute(kSqlContaReceitaCodigos,
                         {{"codigo", chave}, {"descr", descr}, {"nrec", codigo}, {"modelo", modelo}}, &t));
    return chave;
}

// modelo must be an existing TBPCONTAS key, because group, bank, agency and account type all come
// from its row.
std::int64_t contaBancoComo(db::Database& banco, db::Transaction& t, int modelo, const QString& fonte, ResumoGeracao& r)
{
    // Below the blocks of the incorporated bodies' accounts (G0000 to G9999),
    // which their import takes as theirs.
    const std::int64_t codigo =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from TBPCONTAS where CODIGO < 10000"), {}, &t)
            .asInteger();
    contar(r, QStringLiteral("TBPCONTAS"),
           banco.execute(kSqlContaBanco, {{"codigo", codigo}, {"fonte", fonte}, {"modelo", modelo}}, &t));
    // Must follow the TBPCONTAS insert: the statement reads the new CODCONTA and description back
    // from that row, and the remaining columns from the model's TBCONTABIL row.
    contar(r, QStringLiteral("TBCONTABIL"),
           banco.execute(kSqlContabilBanco, {{"codigo", codigo}, {"modelo", modelo}}, &t));
    // This active link to the fonte is what lets bancoDaFonte find the account on a later call.
    contar(r, QStringLiteral("TBTPPAGO"),
           banco.execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:conta, :fonte, 'S')"),
                         {{"conta", codigo}, {"fonte", fonte}}, &t));
    return codigo;
}

std::int64_t bancoDaFonte(const ModeloAno& m, db::Database& banco, db::Transaction& t, int grupo, const QString& fonte,
                          ResumoGeracao& r)
{
    // Accounts known to the model win, which spares a query.
    const auto b = m.contaBanco.find({grupo, fonte});
    if (b != m.contaBanco.end())
        return b->second;
    // The model is const, so an account created here is never added to its map; this query finds
    // it again and prevents a second one for the same group and fonte. min() returns a row even
    // without a match, hence the null test below.
    const db::Value feita = banco.value(
        QStringLiteral("select min(p.CODIGO) from TBPCONTAS p join TBTPPAGO f on f.PCONTAS = p.CODIGO "
                       "and f.ATIVA = 'S' where p.TIPOCONTA = '1' and p.GRUPO_CONTA = :grupo and f.TPPAGO = "
                       ":fonte"),
        {{"grupo", grupo}, {"fonte", fonte}}, &t);
    if (!feita.isNull())
        return feita.asInteger();
    // The group's account for fonte 001 serves as the model, so the new one stays in the same
    // group.
    return contaBancoComo(banco, t, m.banco(grupo, QStringLiteral("001")), fonte, r);
}

// Adds to the existing amount, so a repeated call adds valor again. It only updates: where no
// TBCAIXA row matches the account, the counterpart contaResultadoAnterior and the fonte, none is
// created, and the result of execute goes back to the caller.
int acrescerAberturaDoBanco(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::int64_t conta,
                            const QString& fonte, Currency valor)
{
    const db::Params p{{"v", valor}, {"conta", conta}, {"conversor", m.contaResultadoAnterior}, {"fonte", fonte}};
    return banco.execute(QStringLiteral("update TBCAIXA set VALOR = VALOR + :v where RD = 0 and OE = 0 and "
                                        "CODCONTA = :conta and CHAVE = :conversor and TPPAGO = :fonte"),
                         p, &t);
}

} // namespace tavrin::gerador
