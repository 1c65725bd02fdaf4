// The revenue of the kinds that have an account of their own in the chart,
// collected as a user collects it on a generated year of each structure (the
// small body's five órgãos, and a whole city): the revenue account saved in
// the chart window's save (which brings the code into the revenue version in
// use under its nature and with the nature's name), the receipt saved by the
// receipt window's save, the journal rebuilt as the program rebuilds it; and
// a synthetic level of the revenue table, refused by both saves.
#include "DiarioTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "registries/PlanoContas.h"
#include "registries/RegrasReceitas.h"
#include "treasury/ReceitaOrcamentaria.h"

#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");

// A code of each kind, hand-chosen from the national table (the principal
// of its first nature), and the account of the chart whose title is of that
// kind; beside them, a neighbour of each that stays on its broader account.
struct ReceitaDoTipo {
    const char* codigo;
    const char* natureza; // its STN code
    const char* nome;     // the nature's name in the national table
    const char* conta;    // the account its receipts credit
};
const ReceitaDoTipo kReceitas[] = {
    // Cession of use of public real estate: CONCESSAO E PERMISSAO. - DIR. USO DE BENS PUB.
    {"1311020100", "13110201",
     "Concessão, Permissão, Autorização ou Cessão do Direito de Uso de Bens Imóveis Públicos - Principal", "433112800"},
    // The pension fund's services: SERVIÇOS ADMINISTRATIVOS - RPPS.
    {"1611509100", "16115091", "Outros Serviços de Administração Previdenciária - Principal", "433119800"},
    // Grants of guarantees: GARANTIAS E AVAIS, not the interest of loans granted.
    {"1641020100", "16410201", "Concessão de Avais, Garantias e Seguros - Principal", "433115400"},
    // Telecommunication reports: CERTIFICAÇÃO E HOMOLOGAÇÃO DE PROD. TELECOM.
    {"1611050100", "16110501", "Serviços Técnicos e Aprovação de Laudos de Telecomunicações - Principal", "433113400"},
    // Registration, certification and inspection: SERVICOS DE INSPEÇÃO E FISCALIZAÇÃO.
    {"1611030100", "16110301", "Serviços de Registro, Certificação e Fiscalização - Principal", "433113600"},
    // International boarding tariff: TARIFA E ADICIONAL SOBRE TARIFA AEROPORTUARIA.
    {"1621043100", "16210431", "Parcela da Tarifa de Embarque Internacional - Principal", "433115000"},
    // Neighbours: rents on the real estate, interest of operations on interest.
    {"1311011100", "13110111", "Aluguéis e Arrendamentos - Principal", "433110200"},
    {"1641010100", "16410101", "Retorno de Operações, Juros e Encargos Financeiros - Principal", "441119900"},
};

const QString kNivel = QStringLiteral("1630000000"); // "Serviços e Atividades Referentes à Saúde"

struct Estrutura {
    const char* nome;
    int ano;
    bool cidade;
};

class TiposReceitaAnoGerado : public ::testing::TestWithParam<Estrutura> {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        if (GetParam().cidade) {
            // The large preset's city (every body and secretariat), at a thousand movements.
            p = gerador::ParametrosGeracao::grande(7);
            p.movimentos = 1000;
        }
        p.ano = GetParam().ano;
        abrirAnoGerado(banco_, pasta_->path() + QStringLiteral("tipos-receita.fdb"), p);
        ContextoTrabalho& c = ctx();
        c.iniciar();
        c.AnoExercicio = QString::number(ano());
        c.CompetenciaAtual = competencia();
        c.DataSessao = QStringLiteral("10/12/%1").arg(ano());
        c.CpfOperador = kCpf;
        c.UnidadeGestora = banco_.value(QStringLiteral("select min(UND_GESTORA) from TBEMPRESA")).asString();
        c.GrupoTrabalho = 1;
    }
    static int ano() { return GetParam().ano; }
    static QString competencia() { return QStringLiteral("12%1").arg(ano()); }
    OperadorCaixa operador() const
    {
        return {competencia(), QString::number(kVersaoReceitaPadrao), kCpf, QStringLiteral("OPERADOR"),
                QDate(ano(), 12, 31)};
    }

    // A revenue account of the year's own, as the model of what the user types.
    ContaPlano contaModelo()
    {
        const int modelo =
            int(banco_.value(QStringLiteral("select min(CODIGO) from TBPCONTAS where TIPOCONTA = '2'")).asInteger());
        std::optional<ContaPlano> c = lerConta(banco_, modelo);
        EXPECT_TRUE(c.has_value());
        return c.value_or(ContaPlano{});
    }
    // The chart window's save of a new revenue account on `codigo`.
    bool gravarContaReceita(const QString& codigo, ScriptedInteraction& ui)
    {
        GravacaoConta g{ModoConta::Inclusao, contaModelo(), {}, std::nullopt};
        g.conta.CODIGO = 0;
        g.conta.COD_EXERCANT.reset();
        g.conta.NREC = codigo;
        g.conta.DESCRICAO = QStringLiteral("RECEITA ") + codigo;
        g.conta.DATACAD = QDate(ano(), 12, 10);
        ui.yes();
        return gravarConta(banco_, g);
    }
    // A receipt typed in the receipt window on a bank account of work group 1
    // holding fonte 001, answered Yes at its question.
    EntradaReceita entrada(const QString& codigo, const char* valor)
    {
        EntradaReceita e;
        e.conta = int(banco_
                          .value(QStringLiteral("select min(p.CODIGO) from TBPCONTAS p join TBTPPAGO t on "
                                                "t.PCONTAS = p.CODIGO where p.TIPOCONTA = '1' and p.GRUPO_CONTA = 1 "
                                                "and t.TPPAGO = '001' and t.ATIVA = 'S'"))
                          .asInteger());
        e.codReceita = codigo;
        e.fonte = QStringLiteral("001");
        e.data = QDate(ano(), 12, 10);
        e.valor = moeda(valor);
        e.fornecedor = banco_.value(QStringLiteral("select min(CNPJ) from TBEMPRESA")).asString();
        e.historico = QStringLiteral("RECEBIMENTO DE ") + codigo;
        return e;
    }
    Currency soma(const QString& sql, const db::Params& p) { return banco_.value(sql, p).asCurrency(); }

    std::unique_ptr<TempProgramFolder> pasta_;
    db::Database banco_;
};

} // namespace

// Each kind's code, collected through the two windows' saves, credits the
// chart's account of its kind against its bank; its neighbours stay on
// their broader account. The code the chart save brings into the version
// in use is tied to its nature and named as the nature is.
TEST_P(TiposReceitaAnoGerado, AReceiptOfEachKindLandsOnItsAccount)
{
    ASSERT_EQ(ctx().VersaoReceita, QString::number(kVersaoReceitaPadrao));
    for (const ReceitaDoTipo& r : kReceitas) {
        SCOPED_TRACE(r.codigo);
        const QString codigo = QString::fromLatin1(r.codigo);
        const db::Params p{{"c", codigo}, {"v", kVersaoReceitaPadrao}};
        ASSERT_EQ(banco_.value(QStringLiteral("select count(*) from TBRECEITA where CODIGO = :c and VERSAO = :v"), p)
                      .asInteger(),
                  0)
            << "the year already has the code";
        ScriptedInteraction ui;
        ASSERT_TRUE(gravarContaReceita(codigo, ui)) << ui.messages().join(u'|').toStdString();
        db::Query q(banco_);
        q.setSql(QStringLiteral("select CODIGOSTN, DESCR from TBRECEITA where CODIGO = :c and VERSAO = :v"));
        q.bind(p);
        q.open();
        ASSERT_FALSE(q.isEmpty());
        EXPECT_EQ(q.field(0).asString().trimmed(), QString::fromLatin1(r.natureza));
        EXPECT_EQ(q.field(1).asString().trimmed(), QString::fromUtf8(r.nome));

        ui.clear();
        ui.yes();
        ASSERT_EQ(salvarReceitaOrcamentaria(banco_, entrada(codigo, "1234.56"), operador()).size(), 1u)
            << ui.messages().join(u'|').toStdString();
    }

    const ResultadoGeracao g = gerarLancamentosContabeis(banco_, ModoGeracao::AteCompetencia, Competencia(12, ano()));
    ASSERT_FALSE(g.falhou) << g.texto.toStdString();
    EXPECT_TRUE(g.receitasSemBancoVpa.empty()) << avisoReceitasSemBancoVpa(g).toStdString();
    for (const ReceitaDoTipo& r : kReceitas) {
        SCOPED_TRACE(r.codigo);
        const db::Params p{{"h", QStringLiteral("Receita Orçamentária Arrecadada ") + QString::fromLatin1(r.codigo)},
                           {"conta", QString::fromLatin1(r.conta)}};
        EXPECT_EQ(soma(QStringLiteral("select coalesce(sum(VALOR), 0) from TBLANCONTABIL where HISTORICO = :h and "
                                      "DC = 2 and CONTABIL = :conta"),
                       p),
                  moeda("1234.56"));
        // Nowhere else among the patrimonial accounts.
        EXPECT_EQ(soma(QStringLiteral("select coalesce(sum(VALOR), 0) from TBLANCONTABIL where HISTORICO = :h and "
                                      "DC = 2 and CONTABIL starting with '4' and CONTABIL <> :conta"),
                       p),
                  Currency());
        EXPECT_EQ(soma(QStringLiteral("select coalesce(sum(l.VALOR), 0) from TBLANCONTABIL l join TBPCONTAS b on "
                                      "b.CODIGO = l.PCONTAS where l.HISTORICO = :h and l.DC = 1 and "
                                      "l.CONTABIL = b.CONTABIL_PCASP"),
                       p),
                  moeda("1234.56"));
    }
}

// A synthetic level of the revenue table (no posting, its nature a level of
// the national table) is refused by the chart's "2 - Receita" save and by
// the receipt's save, each naming the code; nothing is written. An account
// on it saved before keeps what it had, and a receipt of it made before can
// still be reversed.
TEST_P(TiposReceitaAnoGerado, ASyntheticLevelIsRefusedByBothSaves)
{
    const db::Params p{{"c", kNivel}, {"v", kVersaoReceitaPadrao}};
    ASSERT_EQ(
        banco_.value(QStringLiteral("select ACEITA from TBRECEITA where CODIGO = :c and VERSAO = :v"), p).asString(),
        QStringLiteral("N"));
    const QString esperado = msgReceitaSintetica(kNivel, kVersaoReceitaPadrao);
    EXPECT_TRUE(esperado.contains(kNivel));
    const long long contas = banco_.value(QStringLiteral("select count(*) from TBPCONTAS")).asInteger();
    const long long caixa = banco_.value(QStringLiteral("select count(*) from TBCAIXA")).asInteger();
    {
        ScriptedInteraction ui;
        EXPECT_FALSE(gravarContaReceita(kNivel, ui));
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages().first().split(u'\r').contains(esperado)) << ui.messages().first().toStdString();
        EXPECT_TRUE(ui.questions().isEmpty());
    }
    EXPECT_EQ(banco_.value(QStringLiteral("select count(*) from TBPCONTAS")).asInteger(), contas);

    // An account on the level a build before this one saved.
    banco_.execute(QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, GRUPOPCASP, DESCRICAO, "
                                  "ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, "
                                  "TPESPECIAL, OPERADOR, COD_EXERCANT, NREC) select 9999, CODCONTA, CONTABIL_PCASP, "
                                  "GRUPOPCASP, 'SERVICOS DE SAUDE', ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                                  "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, 9999, :c from "
                                  "TBPCONTAS where CODIGO = (select min(CODIGO) from TBPCONTAS where TIPOCONTA = '2')"),
                   {{"c", kNivel}});
    {
        ScriptedInteraction ui;
        ui.yes();
        EXPECT_TRUE(salvarReceitaOrcamentaria(banco_, entrada(kNivel, "50.00"), operador()).empty());
        EXPECT_EQ(ui.messages().value(0), esperado) << ui.messages().join(u'|').toStdString();
        EXPECT_TRUE(ui.questions().isEmpty());
    }
    EXPECT_EQ(banco_.value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), caixa);

    // A receipt of the level saved before: its reversal undoes it.
    const regras::ContextoRegra contexto{banco_, nullptr, ano(), 12, QString()};
    for (const auto& [tipo, recusa] : {std::pair{1, true}, {2, false}}) {
        const db::Params linha{{"RD", 1}, {"OE", 1}, {"TPLANCAMENTO", tipo}, {"CODRECEITA", kNivel}};
        const auto f = regras::conferirRegras(regras::regrasReceitas(), QStringLiteral("TBCAIXA"), contexto,
                                              regras::LinhaRegra(linha));
        EXPECT_EQ(f.has_value(), recusa) << tipo;
    }
}

INSTANTIATE_TEST_SUITE_P(Estruturas, TiposReceitaAnoGerado,
                         ::testing::Values(Estrutura{"pequeno", 2021, false}, Estrutura{"cidade", 2018, true}),
                         [](const ::testing::TestParamInfo<Estrutura>& i) {
                             return std::string(i.param.nome) + std::to_string(i.param.ano);
                         });

} // namespace tavrin::test
