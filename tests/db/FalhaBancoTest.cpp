// What a user reads of the engine's refusals, each made by a real embedded
// database: the values it names and the registry that lacks the record or
// still uses it, never a constraint's name nor the engine's English.
#include "DbFixtures.h"

#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "db/Script.h"

#include <gtest/gtest.h>

using namespace tavrin::db;
using tavrin::test::TempDatabase;

namespace {

// The sizes and constraints are chosen to be broken: NOME is short and not null, the key can be
// repeated, and the debt's foreign key can fail from either side, by a missing supplier or by
// deleting one in use.
const char* kEsquema = R"(
create table TBFORNEC (CPFCNPJ varchar(14) not null primary key, NOME varchar(10) not null);
create table TBDIVIDACONSOLIDADA (ID_DIVIDA integer not null primary key, FORNECEDOR varchar(14),
  constraint FK_DIVIDA_CREDOR foreign key (FORNECEDOR) references TBFORNEC (CPFCNPJ));
)";

} // namespace

TEST(FalhaBanco, EachRefusalOfTheEngineIsSaidInTheProgramsWords)
{
    TempDatabase t;
    Database& db = t.db();
    runScript(db, QString::fromUtf8(kEsquema));
    // Supplier 111 and the debt that points to it must exist first: the delete and the duplicate
    // below are refused only because of them.
    db.execute(QStringLiteral("insert into TBFORNEC values ('111', 'ANA')"));
    db.execute(QStringLiteral("insert into TBDIVIDACONSOLIDADA values (1, '111')"));
    // The missing column and the missing table share this ending, which tells the user how to
    // update an old database.
    const QString antiga = QStringLiteral(": ele foi gravado por uma versão anterior do programa. Entre uma vez no "
                                          "exercício desse banco com esta versão (a entrada o atualiza) e repita a "
                                          "operação.");
    struct Caso {
        const char* sql;
        QString motivo;
    };
    // The name MARIA DAS DORES has 15 characters, against the 10 that NOME holds, and both numbers
    // appear in the message.
    const Caso casos[] = {
        {"insert into TBDIVIDACONSOLIDADA values (2, '999')",
         QStringLiteral("Um código informado (999) não está cadastrado em \"Fornecedores\": cadastre-o primeiro.")},
        {"delete from TBFORNEC where CPFCNPJ = '111'",
         QStringLiteral("O registro 111 ainda é usado em \"Dívida Consolidada\" e não pode ser excluído nem ter o "
                        "código alterado.")},
        {"insert into TBFORNEC values ('111', 'BIA')",
         QStringLiteral("Já existe um registro 111 em \"Fornecedores\".")},
        {"insert into TBFORNEC (CPFCNPJ) values ('222')",
         QStringLiteral("O campo NOME de \"Fornecedores\" não foi preenchido ou tem um valor que ele não aceita.")},
        {"insert into TBFORNEC values ('333', 'MARIA DAS DORES')",
         QStringLiteral("Um texto de 15 caracteres não cabe no campo, que aceita até 10.")},
        {"select f.SITUACAO from TBFORNEC f", QStringLiteral("O banco de dados não tem a coluna SITUACAO") + antiga},
        {"select * from TBRECIBO", QStringLiteral("O banco de dados não tem a tabela TBRECIBO") + antiga},
    };
    // Each statement is meant to fail and so to change nothing, which keeps 111 in place after the
    // refused delete, ready for the duplicate case.
    for (const Caso& c : casos) {
        try {
            db.execute(QString::fromUtf8(c.sql));
            // Records the failure and goes on, so that one accepted statement does not hide the
            // results of the others.
            ADD_FAILURE() << c.sql << " went through";
        } catch (const DbError& e) {
            // The texts are compared as UTF-8 strings, which gtest can print readably, and a
            // mismatch also shows the engine's own message.
            EXPECT_EQ(motivoFalhaBanco(e, &db).toStdString(), c.motivo.toStdString()) << e.what();
        }
    }
    // A refusal the program made itself keeps its words.
    EXPECT_EQ(motivoFalhaBanco(DbError(QStringLiteral("Não foi possível gravar o arquivo."))),
              QStringLiteral("Não foi possível gravar o arquivo."));
}
