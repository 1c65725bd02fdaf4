/*
 * Gives tests a known global context and two small databases built on the connections that
 * BancoAcesso() and BancoAno() return. The free functions fill whichever connection they are
 * handed, and the model schema is the year schema plus more tables. The fixture points the context
 * at a temporary folder before each test and disconnects both databases after it. A test that
 * needs operators calls acesso() first, since operador() writes through the connection opened
 * there.
 */
#pragma once
// Small fixtures of the administration tests: an access database with its
// work units and operators, and a small year database (the control row and a
// table of rows) that a backup can be checked against.
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/Senha.h"

#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tavrin::test {

// The three numbers differ from their first digit, so a short prefix is enough to pick out one
// operator in a filter test.
inline const QString kCpfAna = "52998224725";
inline const QString kCpfBeto = "11144477735";
inline const QString kCpfCaio = "98765432100";

// TBNOTAS with the columns the backup and the control row use, and DADOS.
inline void criarBancoAnoPequeno(db::Database& banco, const QString& caminho, int linhas)
{
    // The year folder may not exist yet, and the file is created inside it; mkpath also succeeds
    // when the folder is already there.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    banco.create(caminho);
    banco.executeRaw("create table TBNOTAS (MM varchar(2), AA varchar(4), ANO1PPA varchar(4), ANO2PPA varchar(4), "
                     "ANO3PPA varchar(4), ANO4PPA varchar(4), ANOLOA varchar(4), PERIODOLOA varchar(1), "
                     "SITUACAO_BK integer default 0, SITUACAO_BK_CONEXAO bigint)");
    banco.executeRaw("create table DADOS (ID integer not null primary key, TXT varchar(20))");
    // Exactly one control row: the backup tests update TBNOTAS and read it back without a where
    // clause. The columns not named here stay null, SITUACAO_BK_CONEXAO among them.
    banco.execute("insert into TBNOTAS (MM, AA, SITUACAO_BK) values ('01', '2020', 0)");
    // IDs run from 1 without gaps, so with linhas = 3 a test can add ID 4 itself. ID 2 holds
    // "linha 2"; zero inserts nothing.
    for (int i = 1; i <= linhas; ++i)
        banco.execute("insert into DADOS (ID, TXT) values (:id, :txt)",
                      {{"id", i}, {"txt", QString("linha %1").arg(i)}});
}

// A small model database for new work units: the control row and the
// reference tables a new unit's year is completed with.
inline void criarModeloPequeno(db::Database& banco, const QString& caminho)
{
    // Zero rows leaves DADOS empty, but the control row is still inserted.
    criarBancoAnoPequeno(banco, caminho, 0);
    banco.executeRaw("create table TBFONTE (CODIGO char(3), DESCR char(100), ATIVA varchar(1), DATACAD date, "
                     "OPERADOR varchar(11), VERSAO integer)");
    for (const char* t : {"TBFUNCAO", "TBSUBFUNCAO"})
        banco.executeRaw(
            QStringLiteral("create table %1 (CODIGO varchar(3), DESCR varchar(52), DATACAD date, OPERADOR varchar(11))")
                .arg(QString::fromLatin1(t)));
    banco.executeRaw("create table TBNDESP (CODIGO char(10), DESCR varchar(50), ACEITA char(1), DATACAD date, "
                     "OPERADOR varchar(11))");
    banco.executeRaw("create table TBCONTABIL_PCASP (CODIGO varchar(9), ESCRITURACAO varchar(1))");
    banco.executeRaw("create table TBGRUPOPCASP (CODIGO varchar(5), DESCRICAO varchar(50))");
    banco.executeRaw("create table TBTIPO_NF (CODIGO integer, DESCRICAO varchar(255), UF varchar(2))");
    banco.executeRaw("create table TBSUBELEMENTO (COD_ELEMENTO varchar(2), COD_SUBELEMENTO varchar(3), "
                     "DESCRICAO varchar(200))");
    banco.executeRaw("create table TBEVENTO_CONTABIL (CODIGO integer, EVENTO integer, CONTA_DEB varchar(9), "
                     "CONTA_CRED varchar(9), REFERENCIA varchar(10), PADRAO varchar(1), DATACAD date, "
                     "OPERADOR varchar(11))");
}

inline int contar(db::Database& banco, const QString& tabela)
{
    // A table name cannot be a bound parameter, so it is joined into the statement.
    return banco.value("select count(*) from " + tabela).asInt();
}

class AdmTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx().iniciar();
        // Paths are made by appending names directly to this folder, so it has to end with a
        // separator.
        ctx().PastaPrograma = pasta.path();
        // Level 1 is the one allowed to choose a restore; tests of the refusal lower it
        // themselves.
        ctx().NivelAcesso = 1;
        ctx().CpfOperador = kCpfAna;
        ctx().UsuarioSemCpf.clear();
        ctx().TerminalService = false;
        ctx().ServidorBanco.clear();
    }
    void TearDown() override
    {
        // The connections outlive the fixture object, so they are closed here, before pasta is
        // destroyed and before the next test reuses them.
        BancoAno().disconnect();
        BancoAcesso().disconnect();
    }

    // The access database with units 1..unidades and administrator ANA.
    db::Database& acesso(int unidades = 3)
    {
        ModuloAcesso::criarBanco(BancoAcesso(), pasta.path() + "DBACESSO.FDB");
        db::Database& b = BancoAcesso();
        for (int i = 1; i <= unidades; ++i)
            b.execute("insert into ACESSO (ID, CODIGO, PREFEITURA, CAMINHO, MUNICIPIO, ESTADO) "
                      "values (:id, :cod, :pref, :cam, 'SOUSA', 'PARAÍBA')",
                      {{"id", i},
                       {"cod", IdDuasCasas(i)},
                       {"pref", QString("PREFEITURA %1").arg(i)},
                       {"cam", pasta.path() + "VUSK" + IdDuasCasas(i) + "/"}});
        // The administrator has the CPF that SetUp puts in the context, so the session's operator
        // exists in the table.
        operador("ANAS", 1, kCpfAna, "ANA SILVA", "s3nha");
        return b;
    }
    // An empty cpf is stored as null rather than as an empty string. The plain SENHA column stays
    // empty and only the hash of senha is kept.
    void operador(const QString& usuario, int nivel, const QString& cpf, const QString& nome, const QString& senha)
    {
        BancoAcesso().execute("insert into OPERACAO (USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA, SENHA_HASH) "
                              "values (:u, :n, :cpf, :nome, 1, '', :hash)",
                              {{"u", usuario},
                               {"n", nivel},
                               {"cpf", cpf.isEmpty() ? db::Value() : db::Value(cpf)},
                               {"nome", nome},
                               {"hash", GerarHashSenha(senha)}});
    }

    TempProgramFolder pasta;
};

} // namespace tavrin::test
