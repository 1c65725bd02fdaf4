// Laws, expense services, integration axes and macro-objectives.
#include "BancoRegistros.h"
#include "core/Currency.h"

#include "registries/RegistrosPlano.h"

#include <QDate>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Exercises four small registries through insert, save and delete, comparing messages, focus,
// enabled fields and stored rows. The tables are emptied before a test, so next codes and
// duplicate numbers depend only on what the test itself adds. Laws have the most rules: the type
// decides whether value and percentage are open and what the value starts with. Macro-objectives
// point to integration axes, and that link is what blocks the delete of an axis.
class Plano : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        // Macro-objectives are emptied before the axes they refer to.
        for (const char* t : {"TBLEIS", "TBTPSERVICODESP", "TBMACROOBJETIVO", "TBEIXO_INTEGRACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }
    static void lei(Registry& r, const char* numero, int tipo)
    {
        r.incluir();
        r.definir("NUMERO", numero);
        r.definir("DATA", QDate(2021, 1, 2));
        r.definir("DESCRICAO", "LEI DO ORCAMENTO");
        r.definir("TIPO", tipo);
        // Leaving the field, as an operator would, lets the type set up VALOR and PERCENTUAL
        // before the caller looks at them. The law is not saved yet.
        r.sairCampo("TIPO");
    }
};

// A law refused names the first field at fault in the window's order: the
// number must be the 8 digits of "nnnnAAAA".
TEST_F(Plano, ARefusedLawNamesItsField)
{
    Registry r(registroLeis());
    r.abrir();
    const int antes = banco().value("select count(*) from TBLEIS").asInt();
    // campo is the column that must receive the focus, rotulo the caption the message must show.
    struct Caso {
        const char* numero;
        bool data;
        const char* descricao;
        const char* campo;
        const char* rotulo;
    };
    // The row with everything empty has three faults and must name the number, the first in the
    // window. In the last row "LEI" is there but too short to be a description.
    const Caso casos[] = {
        {"1234", true, "LEI DO ORCAMENTO", "NUMERO", "Número"},
        // Eight characters, but not the digits of "nnnnAAAA".
        {"12ab2021", true, "LEI DO ORCAMENTO", "NUMERO", "Número"},
        {"0012 021", true, "LEI DO ORCAMENTO", "NUMERO", "Número"},
        {"", false, "", "NUMERO", "Número"},
        {"00122021", false, "LEI DO ORCAMENTO", "DATA", "Data"},
        {"00122021", true, "LEI", "DESCRICAO", "Descrição"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        r.incluir();
        r.definir("NUMERO", QString::fromLatin1(c.numero));
        r.definir("DATA", c.data ? db::Value(QDate(2021, 1, 2)) : db::Value());
        r.definir("DESCRICAO", QString::fromUtf8(c.descricao));
        r.definir("TIPO", 3);
        r.sairCampo("TIPO");
        // Cleared after the type was left, so only what gravar says is compared.
        ui_.clear();
        EXPECT_FALSE(r.gravar());
        EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas + "\nCampo: " + QString::fromUtf8(c.rotulo)});
        EXPECT_EQ(r.foco(), QString::fromLatin1(c.campo));
        // Abandons the refused insertion; the next case starts from a new record.
        r.sair();
    }
    EXPECT_EQ(banco().value("select count(*) from TBLEIS").asInt(), antes);
}

TEST_F(Plano, LawTypesSetValueAndPercentage)
{
    Registry r(registroLeis());
    r.abrir();
    lei(r, "00012021", 0);
    EXPECT_TRUE(r.habilitado("VALOR"));
    // 100000000 cents are 1,000,000.00.
    r.definir("VALOR", Currency::fromCents(100000000));
    EXPECT_FALSE(r.gravar()); // a LOA without its percentage
    EXPECT_EQ(ui_.messages(),
              (QStringList{kMsgInformePercentualLei,
                           kMsgInformacoesInvalidas + "\nCampo: Percentual para Suplementação por Anulação      %"}));
    EXPECT_EQ(r.foco(), "PERCENTUAL");
    // 2000 cents stand for 20.00 percent. The law is still being inserted, so only the missing
    // field is typed.
    r.definir("PERCENTUAL", Currency::fromCents(2000));
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();

    // A transposition takes the LOA's value; a PPA law has neither.
    lei(r, "00022021", 5);
    EXPECT_FALSE(r.habilitado("VALOR"));
    EXPECT_TRUE(r.habilitado("PERCENTUAL"));
    // Nobody typed this value: it comes from law 00012021, saved above, and the field is locked.
    EXPECT_EQ(r.valor("VALOR").asCurrency(), Currency::fromCents(100000000));
    r.sair();
    lei(r, "00032021", 1);
    // The value taken by the transposition was abandoned with it; a PPA law starts at zero.
    EXPECT_EQ(r.valor("VALOR").asCurrency(), Currency());
    EXPECT_FALSE(r.habilitado("PERCENTUAL"));
    ui_.clear();
    ui_.yes();
    ASSERT_TRUE(r.gravar());
    // The same number again.
    lei(r, "00032021", 1);
    ui_.clear();
    ui_.yes();
    // The number alone makes the duplicate, and its message comes without the general one.
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgLeiJaCadastrada});
}

TEST_F(Plano, NextCodesAndServiceZero)
{
    Registry e(registroEixoIntegracao());
    e.abrir();
    e.incluir();
    EXPECT_EQ(e.valor("CODIGO").asInteger(), 1);
    e.sair();
    for (int c : {1, 2, 5})
        banco().execute(
            QStringLiteral(
                "insert into TBEIXO_INTEGRACAO (CODIGO, DESCRICAO, OBJETIVO) values (:c, 'EIXO', 'OBJETIVO')"),
            {{"c", c}});
    e.incluir();
    // The next code is the highest plus one, 5 + 1 = 6; the gap at 3 and 4 is not filled. The rows
    // were inserted while the registry was already open, and they still count.
    EXPECT_EQ(e.valor("CODIGO").asInteger(), 6);
    e.sair();

    Registry m(registroMacroObjetivo());
    m.abrir();
    m.incluir();
    m.definir("DESCRICAO", "DESENVOLVIMENTO");
    EXPECT_FALSE(m.gravar()); // no axis
    // The refused record is still open, so giving it an axis is enough; this also creates the
    // reference that blocks the delete below.
    m.definir("EIXO_INTEGRACAO", 5);
    ui_.yes();
    ASSERT_TRUE(m.gravar()) << ui_.messages().join(" | ").toStdString();
    // An axis in use: the message only.
    ASSERT_TRUE(e.localizar(5));
    ui_.clear();
    // The delete is confirmed, so what stops it is the macro-objective pointing to axis 5.
    ui_.yes();
    EXPECT_FALSE(e.excluir());
    EXPECT_EQ(ui_.messages(),
              QStringList{QStringLiteral(
                  "Não foi possível excluir este registro, porque já existe referência para ela no sistema!")});

    banco().execute(QStringLiteral("insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) "
                                   "values (0, 'NENHUM', '2021-01-01', '52998224725')"));
    Registry s(registroServicoDesp());
    // SetUp emptied the table, so the service with code 0 is the only record and needs no search.
    s.abrir();
    ui_.clear();
    // No answer is queued: the delete of service 0 must return false without a question or a
    // message.
    EXPECT_FALSE(s.excluir());
    EXPECT_TRUE(ui_.shown().empty());
}

} // namespace
