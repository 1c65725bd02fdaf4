// SIAI annex 01 of the 2018 edition over the small generated year: the
// edition always reports the unit's organs, and its revenue records sum the
// receipts of every source that the 2018 table codes alike.
#include "LeituraSiai.h"
#include "SiaiAnoGerado.h"

#include "core/Contexto.h"
#include "exports/siai/Anexo01_2020.h"
#include "exports/siai/Anexo14EmpenhosPagamentos.h"
#include "exports/siai/MolduraSiai.h"
#include "shell/Bancos.h"

#include <QTemporaryDir>
#include <map>
#include <tuple>

namespace tavrin::test {

namespace {

ValoresSiai valores2018Ano(TipoGeracaoSiai tipo)
{
    ValoresSiai v;
    v.ano = 2020;
    v.competencia = QStringLiteral("062020");
    v.bimestre = 3;
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA");
    v.momento = QDateTime(QDate(2020, 7, 1), QTime(8, 0, 0));
    v.versaoReceita = ctx().VersaoReceita;
    v.versaoFonte = ctx().VersaoFonte;
    v.escopo = {tipo, 1, QStringLiteral("201001")};
    return v;
}

} // namespace

TEST_F(SiaiAnoGerado, Edicao2018TheEditionReportsTheUnitsOrgansWhateverTheScope)
{
    QTemporaryDir dir;
    const ValoresSiai geral = valores2018Ano(TipoGeracaoSiai::ComIncorporacoes);
    const ValoresSiai unidade = valores2018Ano(TipoGeracaoSiai::UnidadeGestora);
    const QString a2018 = dir.filePath(QStringLiteral("A1D_2018.TXT")),
                  a2020 = dir.filePath(QStringLiteral("A1D_2020.TXT"));
    GerarSIAI_Anexo01_Despesa_2018(BancoAno(), geral, a2018);
    GerarSIAI_Anexo01_Despesa_2020(BancoAno(), unidade, a2020);
    const QStringList l2018 = linhasArquivo(a2018), l2020 = linhasArquivo(a2020);
    ASSERT_EQ(l2018.size(), l2020.size());
    ASSERT_GT(l2018.size(), 2);
    EXPECT_LT(lerDotacoesSiai(BancoAno(), unidade).size(), lerDotacoesSiai(BancoAno(), geral).size());
    // Records differ only in the source of type 4 and the action kind of
    // type 2 (267, 1), blank before 2020 (and the sequence stays).
    for (qsizetype i = 1; i + 1 < l2018.size(); ++i)
        if (l2018[i].startsWith(QStringLiteral("4 ")))
            EXPECT_EQ(l2018[i].left(10) + l2018[i].mid(21), l2020[i].left(10) + l2020[i].mid(21)) << i;
        else if (l2018[i].startsWith(u'2')) {
            EXPECT_EQ(l2018[i].mid(266, 143), QString(143, u' ')) << i;
            EXPECT_TRUE(QStringLiteral("123").contains(l2020[i].at(266))) << i;
            EXPECT_EQ(l2018[i].left(266) + l2018[i].mid(267), l2020[i].left(266) + l2020[i].mid(267)) << i;
        } else
            EXPECT_EQ(l2018[i], l2020[i]) << i;
}

// Before 2020 the action record has no kind: 143 blanks from 267.
TEST_F(SiaiAnoGerado, Edicoes2018E2019WriteTheActionRecordWithoutItsKind)
{
    const RecordLayout acao{QStringLiteral("A1D_ 2"),
                            419,
                            {campoLido("Tipo", 1, 1), campoLido("Programa", 2, 5), campoLido("Acao", 7, 5),
                             campoLido("Descr", 12, 255), campoLido("B", 267, 143),
                             campoLido("Seq", 410, 10, Kind::Number)}};
    const struct {
        const char* nome;
        void (*gerar)(db::Database&, const ValoresSiai&, const QString&);
    } casos[] = {{"2018", &GerarSIAI_Anexo01_Despesa_2018}, {"2019", &GerarSIAI_Anexo01_Despesa_2019}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("A1D_.TXT"));
        c.gerar(BancoAno(), valores2018Ano(TipoGeracaoSiai::UnidadeGestora), arquivo);
        const QStringList ls = linhasArquivo(arquivo);
        int acoes = 0;
        for (int i = 1; i + 1 < ls.size(); ++i) {
            if (!ls[i].startsWith(u'2'))
                continue;
            ++acoes;
            const RegistroLido r = lerRegistro(acao, ls[i]);
            EXPECT_EQ(r.bruto(QStringLiteral("B")), QString(143, u' ')) << i;
            EXPECT_EQ(r.numero(QStringLiteral("Seq")), i + 1);
            const QString codigo = r.bruto(QStringLiteral("Acao")), programa = r.bruto(QStringLiteral("Programa"));
            ASSERT_TRUE(codigo.startsWith(u'0') && programa.startsWith(u'0')) << ls[i].left(11).toStdString();
            EXPECT_EQ(r.texto(QStringLiteral("Descr")),
                      BancoAno()
                          .value(QStringLiteral("select DESCR from TBACAO where CODIGO = :c"), {{"c", codigo.mid(1)}})
                          .asString()
                          .trimmed())
                << codigo.toStdString();
            EXPECT_GT(BancoAno()
                          .value(QStringLiteral("select count(*) from DESPESA where ACAO = :a and PROGRAMA = :p"),
                                 {{"a", codigo.mid(1)}, {"p", programa.mid(1)}})
                          .asInteger(),
                      0)
                << codigo.toStdString() << " " << programa.toStdString();
        }
        EXPECT_GT(acoes, 0);
    }
}

TEST_F(SiaiAnoGerado, Edicao2018RevenueSumsTheSourcesTheEditionCodesAlike)
{
    const ValoresSiai geral = valores2018Ano(TipoGeracaoSiai::ComIncorporacoes);
    const ValoresSiai unidade = valores2018Ano(TipoGeracaoSiai::UnidadeGestora);
    const DadosReceitaSiai d2018 = lerDadosReceitaSiai(BancoAno(), geral, edicaoAnexo01_2018());
    const DadosReceitaSiai d2020 = lerDadosReceitaSiai(BancoAno(), unidade);
    using Chave = std::tuple<QString, QString, QString>;
    std::map<Chave, std::array<Currency, 3>> esperado;
    for (const LinhaReceitaSiai& l : d2020.linhas) {
        auto& s =
            esperado[{l.codigoStn, QStringLiteral("%1").arg(fonteSiai2018(l.fonte), 3, 10, QLatin1Char('0')), l.tipo}];
        s[0] += l.previsao;
        s[1] += l.realizadoBim;
        s[2] += l.realizadoAte;
    }
    ASSERT_FALSE(d2018.linhas.empty());
    ASSERT_EQ(d2018.linhas.size(), esperado.size());
    for (const LinhaReceitaSiai& l : d2018.linhas) {
        const auto e = esperado.find({l.codigoStn, l.fonte, l.tipo});
        ASSERT_NE(e, esperado.end()) << l.codigoStn.toStdString() << " " << l.fonte.toStdString();
        EXPECT_EQ((std::array<Currency, 3>{l.previsao, l.realizadoBim, l.realizadoAte}), e->second);
    }
    // 450 is listed among the 2018 sources, never among the later ones.
    EXPECT_EQ(d2018.fontes.size(), d2018.descricoes.size());
    EXPECT_FALSE(d2020.fontes.contains(QStringLiteral("450")));
}

} // namespace tavrin::test
