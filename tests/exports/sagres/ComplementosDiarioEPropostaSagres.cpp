// What the journal, payroll and proposal records need and the small
// generated year never makes: the payroll groups of the unit (typed in their
// registry); in 2021 one payroll liquidation of March that names its group
// (the liquidation window's save) and the proposal of 2022 (the budget
// carried over by "Competência L.O.A." and revenue forecasts typed in the
// LOA's revenue window); then the journal, rebuilt up to March as the
// journal window rebuilds it, so that it holds whatever the year holds by
// then.
#include "ComplementosSagres.h"

#include "AnoGeradoSagres.h"
#include "ScriptedInteraction.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/Empenho.h"
#include "execution/Liquidacao.h"
#include "planning/ReceitasLOA.h"
#include "planning/ReceitasPPA.h"
#include "planning/TransferenciaLOA.h"
#include "registries/CadastroGrupoFolha.h"
#include "registries/Registry.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

const QString kOperadorComplemento = QStringLiteral("52998224725");

// The groups typed in the registry "Códigos de Agrupamento da Folha de
// Pagamento": the first is the one the March liquidation takes.
struct GrupoDigitado {
    const char* codigo; // as typed: the registry completes it with zeros
    const char* descricao;
};
const GrupoDigitado kGruposFolha[] = {{"17", "FOLHA DOS PROFESSORES DA EDUCAÇÃO BÁSICA"},
                                      {"4200000001", "FOLHA DO PESSOAL CONTRATADO"}};

// The registry works on the program's year database: for the time of the
// typing it is this copy.
void registrarGruposFolha(db::Database& banco, ScriptedInteraction& ui)
{
    const QString antes = BancoAno().connected() ? BancoAno().connection() : QString();
    if (BancoAno().connected())
        BancoAno().disconnect();
    BancoAno().connect(banco.connection());
    {
        Registry r(registroGrupoFolha());
        r.abrir();
        for (const GrupoDigitado& g : kGruposFolha) {
            r.incluir();
            r.definir(QStringLiteral("CODIGO"), QString::fromUtf8(g.codigo));
            r.sairCampo(QStringLiteral("CODIGO"));
            r.definir(QStringLiteral("DESCRICAO"), QString::fromUtf8(g.descricao));
            r.definir(QStringLiteral("UND_GESTORA"), kUnidadeSagres);
            ui.yes();
            EXPECT_TRUE(r.gravar()) << ui.messages().join(u'|').toStdString();
        }
        r.fechar();
    }
    BancoAno().disconnect();
    if (!antes.isEmpty())
        BancoAno().connect(antes);
}

// The unit's first liquidation of March on a payroll commitment gets the
// first group, as the liquidation window alters it: the group picked, the
// kind of document "FOLHA DE PAGAMENTO", the checks of "Gravar", the save.
void liquidacaoComGrupo(db::Database& banco, int ano)
{
    const QString competencia = QStringLiteral("03%1").arg(ano);
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO from TBLIQUIDACAO where MMAA = :c and ORGAO in "
                            "(select CODIGO from TBORGAO where UND_GESTORA = :ug) order by CODIGO"));
    q.bind(QStringLiteral("c"), competencia);
    q.bind(QStringLiteral("ug"), kUnidadeSagres);
    q.open();
    ContextoLiquidacao c;
    c.competencia = competencia;
    c.unidadeGestora = kUnidadeSagres;
    c.cpfOperador = kOperadorComplemento;
    c.tituloEstado = ctx().TituloEstado;
    for (; !q.eof(); q.next()) {
        std::optional<Liquidacao> l = lerLiquidacao(banco, q.field(0).asInt());
        const std::optional<Empenho> e = l ? lerEmpenho(banco, l->EMPENHO) : std::nullopt;
        if (!e || !liquidacaoComGrupoFolha(*e))
            continue;
        const QStringList grupos = gruposFolhaDisponiveis(banco, *e, true, l->GRUPOFOLHA, c);
        ASSERT_FALSE(grupos.isEmpty()) << "no payroll group offered to the liquidation " << l->CODIGO;
        l->GRUPOFOLHA = grupos.front();
        l->TIPO_NF = 21; // FOLHA DE PAGAMENTO
        ASSERT_TRUE(validarLiquidacao(banco, *l, *e, false, SaldoALiquidar(banco, e->NEMP), c));
        ASSERT_TRUE(gravarLiquidacao(banco, *l, *e, false, c));
        return;
    }
    ADD_FAILURE() << "the generated year has no payroll liquidation in " << competencia.toStdString();
}

// The revenue forecasts typed for 2022: codes of the 2022 revenue table
// (that the tables before it have too), sources of the 2022 source table,
// the unit's own and another unit's, and one forecast of zero, which the
// proposal's file leaves out.
struct PrevisaoDigitada {
    const char* codigo;
    const char* fonte;
    const char* unidade;
    const char* valor;
};
const PrevisaoDigitada kPrevisoes2022[] = {{"1112500100", "500", "201001", "1250300.45"},
                                           {"1112500100", "540", "201001", "80000.00"},
                                           {"1112530100", "500", "201001", "0.00"},
                                           {"1112500300", "500", "301001", "45210.10"}};

// The proposal of 2022: "Competência L.O.A." with its option 01 carries the
// 2021 budget into 2022; then the revenue window of the 2022 LOA, whose
// code and source lists are those of 2022.
void proposta2022(db::Database& banco, ScriptedInteraction& ui)
{
    ui.yes(); // "Confirma a Gravação?"
    const ResultadoTransferenciaLOA t =
        gravarCompetenciaLOA(banco, QStringLiteral("2022"), QStringLiteral("1"), {.importar = true},
                             QStringLiteral("032021"), kOperadorComplemento, [] { return true; });
    ASSERT_TRUE(t.transferido) << ui.messages().join(u'|').toStdString();
    ASSERT_GT(t.dotacoes, 0);

    const VersoesPlanejamento versoes(QStringLiteral("2022"), true, true);
    const PlanoLOA plano = lerPlanoLOA(banco);
    ASSERT_EQ(plano.anoLoa, QStringLiteral("2022"));
    const ContextoLOA c{QStringLiteral("2021"), ctx().VersaoReceita, ctx().VersaoFonte, kOperadorComplemento};
    for (const PrevisaoDigitada& d : kPrevisoes2022) {
        PrevisaoLOA p;
        p.codigo = QString::fromLatin1(d.codigo);
        p.fonte = QString::fromLatin1(d.fonte);
        p.undGestora = QString::fromLatin1(d.unidade);
        p.tipoLanc = kLancReceita;
        p.vlProposta = *Currency::parse(QString::fromLatin1(d.valor));
        ui.yes(); // "Confirma a Gravação?"
        ASSERT_TRUE(gravarPrevisaoLOA(banco, plano, p, ModoPrevisao::Inclusao, c))
            << d.codigo << ' ' << d.fonte << ": " << ui.messages().join(u'|').toStdString();
    }
}

} // namespace

void complementarDiarioEProposta(db::Database& banco, int ano)
{
    const ContextoTrabalho antes = ctx();
    ScriptedInteraction ui;
    ctx().UnidadeGestora = kUnidadeSagres;
    ctx().CpfOperador = kOperadorComplemento;
    ctx().AnoExercicio = QString::number(ano);
    ctx().CompetenciaAtual = QStringLiteral("01%1").arg(ano);
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);

    registrarGruposFolha(banco, ui);
    // The link of a liquidation to its group is sent from 2019 on.
    if (ano == 2021) {
        liquidacaoComGrupo(banco, ano);
        proposta2022(banco, ui);
    }

    ctx().CompetenciaAtual = QStringLiteral("03%1").arg(ano);
    const ResultadoGeracao diario = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(3, ano));
    EXPECT_FALSE(diario.falhou) << diario.texto.toStdString();
    ctx() = antes;
}

} // namespace tavrin::test
