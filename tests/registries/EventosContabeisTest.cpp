// The accounting-event register: search, standard rules kept, user rules
// numbered after the highest code.
#include "BancoRegistros.h"
#include "PlanoReferencia.h"

#include "db/Query.h"

#include "registries/EventosContabeis.h"
#include "core/Mensagens.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Runs the search, delete and save functions of the event register against a test database and
// reads back both the rows and the messages shown. The set-up empties the rule table and puts in
// two rules for event 7: standard rule 5 and user rule 3. Their codes are out of step on purpose
// with what the tests expect, so a search by code or a count of user rules would give other
// results.
class EventosContabeis : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        banco().execute("delete from TBEVENTO_CONTABIL");
        carregarPlanoReferencia(banco(), {"1111"});
        db::Query q(banco());
        q.setSql("select first 2 CODIGO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' and CODIGO starting with '1111' "
                 "order by CODIGO");
        q.open();
        deb_ = q.field(0).asString();
        // Needs a second bookable account under 1111 in the reference chart, so that debit and
        // credit differ.
        q.next();
        cred_ = q.field(0).asString();
        regra(5, 7, "S");
        regra(3, 7, "N");
    }

    void regra(int codigo, int evento, const char* padrao)
    {
        banco().execute("insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, "
                        "DATACAD, OPERADOR) values (:c, :e, :d, :k, '0000000000', :p, '2021-01-01', 'IMPO')",
                        {{"c", codigo}, {"e", evento}, {"d", deb_}, {"k", cred_}, {"p", QString::fromLatin1(padrao)}});
    }

    QString deb_, cred_;
};

TEST_F(EventosContabeis, SearchByEventNumber)
{
    EXPECT_TRUE(localizarEvento(banco(), "7").has_value());
    EXPECT_FALSE(localizarEvento(banco(), "8").has_value());
    EXPECT_TRUE(ui_.messages().isEmpty());
    EXPECT_FALSE(localizarEvento(banco(), "abc").has_value());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgEventoNaoLocalizado});
    EXPECT_FALSE(kIncluirExcluirEventosHabilitados);
}

TEST_F(EventosContabeis, StandardRuleCannotBeDeleted)
{
    // No answer is prepared here: the standard rule is refused with its message alone, while user
    // rule 3 below is deleted after a yes.
    EXPECT_FALSE(excluirEventoContabil(banco(), 5));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgEventoPadrao});
    EXPECT_EQ(contar("select count(*) from TBEVENTO_CONTABIL where CODIGO = 5"), 1);
    ui_.yes();
    EXPECT_TRUE(excluirEventoContabil(banco(), 3));
    EXPECT_EQ(contar("select count(*) from TBEVENTO_CONTABIL"), 1);
}

TEST_F(EventosContabeis, UserRuleTakesTheNextCodeAndKeepsItsReference)
{
    EventoContabil r;
    r.EVENTO = 2;
    r.CONTA_DEB = deb_;
    r.CONTA_CRED = cred_;
    EXPECT_FALSE(gravarEventoContabil(banco(), r));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas});
    r.REFERENCIA = "1321";
    ui_.yes();
    ASSERT_TRUE(gravarEventoContabil(banco(), r));
    // The code is written back into r: the highest is 5, held by the standard rule, so 5 + 1 = 6.
    EXPECT_EQ(r.CODIGO, 6);
    EXPECT_EQ(banco().value("select REFERENCIA from TBEVENTO_CONTABIL where CODIGO = 6").asString(), "1321");
    EXPECT_EQ(banco().value("select PADRAO from TBEVENTO_CONTABIL where CODIGO = 6").asString(), "N");
}

} // namespace
