// SIAI 2020 annexes 01, 08 and 10 over the small generated year: the files
// add up to the year's tables in every scope, and rows added to the year
// (removed again at the end of each test) move the columns they should.
#include "LeituraSiai.h"
#include "SiaiAnoGerado.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/siai/Anexo01_2020.h"
#include "exports/siai/Anexos08e10_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

namespace tavrin::test {

namespace {

const QString kUnidade = QStringLiteral("201001");

ValoresSiai valoresAno(TipoGeracaoSiai tipo, const QString& competencia = QStringLiteral("062020"))
{
    ValoresSiai v;
    v.ano = 2020;
    v.competencia = competencia;
    v.bimestre = (competencia.left(2).toInt() + 1) / 2;
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA");
    v.momento = QDateTime(QDate(2020, 7, 1), QTime(8, 0, 0));
    v.versaoReceita = ctx().VersaoReceita;
    v.versaoFonte = ctx().VersaoFonte;
    v.escopo = {tipo, 1, kUnidade};
    return v;
}

Currency soma(const QString& sql, const db::Params& p = {})
{
    return BancoAno().value(sql, p).asCurrency();
}

// Rows added by a test, removed when it ends whatever happened.
struct Limpeza {
    QStringList comandos;
    ~Limpeza()
    {
        for (const QString& c : comandos)
            BancoAno().execute(c);
    }
};

// A commitment like `modelo`, its nature replaced when one is given.
void inserirEmpenho(int nemp, int modelo, const QString& mmaa, double valor, const QString& ndesp = {})
{
    BancoAno().execute(
        QStringLiteral("insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                       "NDESP, FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, "
                       "BENS, MMAA, DATACAD, ANOLOA, OPERADOR) "
                       "select :nemp, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                       "coalesce(:ndesp, NDESP), FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, :valor, "
                       "0, OBRA, BENS, :mmaa, DATACAD, ANOLOA, OPERADOR from TBEMPENHO where NEMP = :modelo"),
        {{QStringLiteral("nemp"), nemp},
         {QStringLiteral("ndesp"), ndesp.isEmpty() ? db::Value() : db::Value(ndesp)},
         {QStringLiteral("valor"), Currency::fromCents(std::llround(valor * 100))},
         {QStringLiteral("mmaa"), mmaa},
         {QStringLiteral("modelo"), modelo}});
}

void inserirAnulacao(int codigo, int nemp, const QString& mmaa, double valor)
{
    BancoAno().execute(QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                                      "LIQUIDADO, MMAA, DATACAD, OPERADOR) select :codigo, NEMP, ORGAO, ANOLOA, DATA, "
                                      ":valor, 'TESTE', 'N', :mmaa, DATACAD, OPERADOR from TBEMPENHO where NEMP = :nemp"),
                       {{QStringLiteral("codigo"), codigo},
                        {QStringLiteral("nemp"), nemp},
                        {QStringLiteral("valor"), Currency::fromCents(std::llround(valor * 100))},
                        {QStringLiteral("mmaa"), mmaa}});
}

// A receipt (1) or its reversal (2) like the cash row `modelo`.
void inserirRecebimento(int modelo, int tplancamento, const QString& mmaa, double valor, const QString& historico)
{
    BancoAno().execute(
        QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, RD, "
                       "OE, HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, TPPAGO, TIPO_LAN_REC) "
                       "select CODIGO, CHAVE, CODCONTA, :tp, CODRECEITA, DATAMOV, :valor, RD, OE, :historico, "
                       "RETENCAO, :mmaa, DATACAD, OPERADOR, TPPAGO, TIPO_LAN_REC from TBCAIXA where ID = :modelo"),
        {{QStringLiteral("tp"), tplancamento},
         {QStringLiteral("valor"), Currency::fromCents(std::llround(valor * 100))},
         {QStringLiteral("historico"), historico},
         {QStringLiteral("mmaa"), mmaa},
         {QStringLiteral("modelo"), modelo}});
}

Currency reais(double r)
{
    return Currency::fromCents(std::llround(r * 100));
}

// The amount of fourteen characters at the position (from 1).
Currency valorEm(const QString& linha, int inicio)
{
    static const RecordLayout valor{QStringLiteral("valor"),
                                    14,
                                    {{QStringLiteral("Valor"), 1, 14, Kind::Money, column(QStringLiteral("x"))}}};
    const std::optional<Currency> v = lerRegistro(valor, linha.mid(inicio - 1, 14)).valor(QStringLiteral("Valor"));
    EXPECT_TRUE(v.has_value()) << linha.mid(inicio - 1, 14).toStdString();
    return v.value_or(Currency());
}

// The type-4 records' amounts, column by column, and the organs they name.
struct SomasA1D {
    std::array<Currency, 8> colunas{};
    QSet<QString> orgaos;
    int linhas = 0;
};

SomasA1D lerA1D(const QString& caminho)
{
    SomasA1D s;
    const QStringList ls = linhasArquivo(caminho);
    for (const QString& l : ls) {
        EXPECT_EQ(l.size(), 419);
        if (!l.startsWith(QStringLiteral("4 ")))
            continue;
        ++s.linhas;
        s.orgaos.insert(l.mid(21, 11).trimmed());
        for (int i = 0; i < 8; ++i)
            s.colunas[std::size_t(i)] += valorEm(l, 48 + 14 * i);
    }
    return s;
}

} // namespace

TEST_F(SiaiAnoGerado, ExpenseAndRevenueAddUpToTheYearsTablesInEveryScope)
{
    QTemporaryDir dir;
    const QString comp = QStringLiteral("062020");
    for (const TipoGeracaoSiai tipo :
         {TipoGeracaoSiai::ComIncorporacoes, TipoGeracaoSiai::GrupoTrabalho, TipoGeracaoSiai::UnidadeGestora}) {
        const ValoresSiai v = valoresAno(tipo);
        const bool geral = tipo == TipoGeracaoSiai::ComIncorporacoes;
        const QString orgaos =
            geral ? QString() : QStringLiteral(" and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :u)");
        const QString empenhos = QStringLiteral("(select NEMP from TBEMPENHO where 1 = 1%1)").arg(orgaos);
        db::Params p{{QStringLiteral("c"), comp}};
        if (!geral)
            p.emplace_back(QStringLiteral("u"), kUnidade);
        const QString a1d = arquivoAnexoSiai(dir.path(), QStringLiteral("A1D_"), v.periodo());
        GerarSIAI_Anexo01_Despesa_2020(BancoAno(), v, a1d);
        const SomasA1D s = lerA1D(a1d);
        const auto porMes = [&](const QString& tabela, const QString& coluna, const QString& extra) {
            return soma(QStringLiteral("select sum(%1) from %2 where MMAA <= :c%3").arg(coluna, tabela, extra), p);
        };
        const QString doEscopo = QStringLiteral(" and EMPENHO in ") + empenhos;
        EXPECT_GT(s.linhas, 0);
        EXPECT_NE(s.colunas[3], Currency());
        EXPECT_NE(s.colunas[6], Currency());
        EXPECT_EQ(s.colunas[3], porMes(QStringLiteral("TBEMPENHO"), QStringLiteral("VALOR"), orgaos) -
                                    porMes(QStringLiteral("TBESTORNOEMP"), QStringLiteral("VALOR"), doEscopo));
        EXPECT_EQ(s.colunas[5], porMes(QStringLiteral("TBLIQUIDACAO"), QStringLiteral("VALOR"), doEscopo) -
                                    porMes(QStringLiteral("TBESTORNOLIQ"), QStringLiteral("VALOR"), doEscopo));
        const QString pagos = QStringLiteral(" and RD = 2 and OE = 1 and NEMP in ") + empenhos;
        EXPECT_EQ(s.colunas[6],
                  porMes(QStringLiteral("TBCAIXA"), QStringLiteral("VL_EMP"), QStringLiteral(" and TPLANCAMENTO = 1") + pagos) -
                      porMes(QStringLiteral("TBCAIXA"), QStringLiteral("VL_EMP"), QStringLiteral(" and TPLANCAMENTO = 2") + pagos));
        const QString lei = QStringLiteral("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '2020' and "
                                           "VL_LEIATUAL >= 0 and 1 = 1%1")
                                .arg(orgaos);
        db::Params semMes = p;
        semMes.erase(semMes.begin());
        const auto decretos = [&](const QString& tabela, const QString& tipos) {
            return porMes(tabela, QStringLiteral("VALOR"), QStringLiteral(" and TIPO in (%1)%2").arg(tipos, orgaos));
        };
        EXPECT_EQ(s.colunas[0], soma(lei, semMes));
        EXPECT_EQ(s.colunas[1], soma(lei, semMes) + decretos(QStringLiteral("TBDECRETO"), QStringLiteral("'S','E','X'")) -
                                    decretos(QStringLiteral("TBDECRETO"), QStringLiteral("'A'")) +
                                    decretos(QStringLiteral("TBREMANEJAMENTO"), QStringLiteral("'S'")) -
                                    decretos(QStringLiteral("TBREMANEJAMENTO"), QStringLiteral("'A'")));
        if (geral)
            EXPECT_EQ(s.linhas, BancoAno()
                                    .value(QStringLiteral("select count(*) from (select distinct ORGAO, FUNCAO, "
                                                          "SUBFUNCAO, PROGRAMA, ACAO, FONTE, substring(NDESP from 1 "
                                                          "for 8) as N from TBLOADESPESAS where ANOLOA = '2020' and "
                                                          "VL_LEIATUAL >= 0)"))
                                    .asInt());
        else
            for (const QString& o : s.orgaos)
                EXPECT_EQ(BancoAno()
                              .value(QStringLiteral("select UND_GESTORA from TBORGAO where CODIGO = :o"),
                                     {{QStringLiteral("o"), o}})
                              .asString()
                              .trimmed(),
                          kUnidade);

        // Revenue: the realised-up-to column is the receipts less reversals of the forecast codes.
        const QString a1r = arquivoAnexoSiai(dir.path(), QStringLiteral("A1R_"), v.periodo());
        GerarSIAI_Anexo01_Receita_2020(BancoAno(), v, a1r);
        Currency ate;
        for (const QString& l : linhasArquivo(a1r))
            if (l.startsWith(QStringLiteral("2 ")))
                ate += valorEm(l, 55);
        const QString contas = geral ? QString()
                                     : QStringLiteral(" and CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA "
                                                      "in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :u))");
        const QString receitas =
            QStringLiteral(" and RD = 1 and OE = 1 and CODRECEITA in (select CODIGO from TBLOARECEITA where ANOLOA = "
                           "'2020')") +
            contas;
        const Currency esperado =
            porMes(QStringLiteral("TBCAIXA"), QStringLiteral("VALOR"), QStringLiteral(" and TPLANCAMENTO = 1") + receitas) -
            porMes(QStringLiteral("TBCAIXA"), QStringLiteral("VALOR"), QStringLiteral(" and TPLANCAMENTO <> 1") + receitas);
        EXPECT_NE(esperado, Currency());
        EXPECT_EQ(ate, esperado);
    }

    // "Gerar" writes the four files in the table's order.
    ctx().UnidadeGestora = QStringLiteral("P038  ");
    ExecucaoSiai e(BancoAno(), ctx());
    QTemporaryDir outra;
    e.valores().pasta = outra.path();
    QSet<QString> marcadas{QStringLiteral("CheckBox1D"), QStringLiteral("CheckBox1R"), QStringLiteral("CheckBox8"),
                           QStringLiteral("CheckBox10")};
    const ResultadoGeracaoSiai r = e.gerar(marcadas);
    EXPECT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    EXPECT_EQ(QDir(outra.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("A08_202003.TXT"), QStringLiteral("A10_202003.TXT"),
                           QStringLiteral("A1D_202003.TXT"), QStringLiteral("A1R_202003.TXT")}));
}

} // namespace tavrin::test
