#include "CodigosReceitaAno.h"

#include "GeradorAno.h"

#include "db/Database.h"

namespace tavrin::gerador {

namespace {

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

void contar(ResumoGeracao& r, const QString& tabela, std::int64_t n)
{
    r.linhasPorTabela[tabela] += n;
    r.linhas += n;
}

void gravarCodigo(db::Database& banco, db::Transaction& t, int ano, const QString& codigo, const QString& stn,
                  const QString& descr, int versao, ResumoGeracao& r)
{
    const db::Params p{
        {"codigo", codigo}, {"stn", stn}, {"descr", descr}, {"ano", QString::number(ano)}, {"versao", versao}};
    contar(r, QStringLiteral("TBRECEITA_STNTCE"),
           banco.execute(QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                                        "select cast(:stn as varchar(10)), cast(:descr as varchar(120)), 'S', "
                                        "cast(:ano as varchar(4)) from RDB$DATABASE where not exists "
                                        "(select 1 from TBRECEITA_STNTCE where CODIGO = :stn)"),
                         p, &t));
    contar(r, QStringLiteral("TBRECEITA"),
           banco.execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) "
                                        "select cast(:codigo as char(10)), cast(:descr as varchar(120)), "
                                        "cast(:stn as varchar(10)), 'S', cast(:versao as integer) "
                                        "from RDB$DATABASE where not exists (select 1 from TBRECEITA "
                                        "where CODIGO = :codigo and VERSAO = :versao)"),
                         p, &t));
}

} // namespace

void cadastrarReceita(db::Database& banco, db::Transaction& t, int ano, const QString& codigo, const QString& stn,
                      const QString& descr, ResumoGeracao& r)
{
    gravarCodigo(banco, t, ano, codigo, codigo, descr, 1, r);
    gravarCodigo(banco, t, ano, codigo, stn, descr, kVersaoReceitaFiscal, r);
}

void cadastrarCodigoReceita(db::Database& banco, db::Transaction& t, int ano, const QString& codigo, const QString& stn,
                            const QString& descr, ResumoGeracao& r)
{
    gravarCodigo(banco, t, ano, codigo, stn, descr, kVersaoReceitaFiscal, r);
}

std::int64_t contaReceitaComo(db::Database& banco, db::Transaction& t, int modelo, const QString& codigo,
                              const QString& descr, ResumoGeracao& r)
{
    const std::int64_t chave =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from TBPCONTAS"), {}, &t).asInteger();
    contar(r, QStringLiteral("TBPCONTAS"),
           banco.execute(kSqlContaReceitaCodigos,
                         {{"codigo", chave}, {"descr", descr}, {"nrec", codigo}, {"modelo", modelo}}, &t));
    return chave;
}

} // namespace tavrin::gerador
