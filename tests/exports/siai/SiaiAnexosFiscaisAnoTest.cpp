// Annexes 04, 06, 11 and 12 of the small generated year: "Gerar" runs the
// 2020 builders, and every amount of every file equals the builder's row
// read back by SQL, at the positions of the court's tables typed here.
#include "PastaArquivosTeste.h"
#include "LeituraSiai.h"
#include "SiaiAnoGerado.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/siai/Anexos03e07_2020.h"
#include "exports/siai/AnexosFiscais_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "exports/siai/FormatacaoSiai.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "shell/Bancos.h"

#include <QTemporaryDir>

namespace tavrin::test {

namespace {

using Colunas = std::vector<int>; // 0: a zero amount

// The operator's rows of a report by key.
std::map<QString, std::array<Currency, 12>> linhasDoRelatorio(int relatorio, const QString& cpf,
                                                              const std::function<QString(db::Query&)>& chave)
{
    db::Query q(BancoAno());
    q.setSql(QStringLiteral(
        "select TIPO, SIT, REFERENCIA1, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, "
        "VALOR07, VALOR08, VALOR09, VALOR10, VALOR11, VALOR12 from TBREL_CONTABIL where RELATORIO = :r and "
        "OPERADOR = :o"));
    q.bind(QStringLiteral("r"), relatorio);
    q.bind(QStringLiteral("o"), cpf);
    q.open();
    std::map<QString, std::array<Currency, 12>> m;
    for (; !q.eof(); q.next()) {
        std::array<Currency, 12> v{};
        for (int i = 0; i < 12; ++i)
            v[std::size_t(i)] = q.field(3 + i).asCurrency();
        m[chave(q)] = v;
    }
    return m;
}

// The amounts of a record from `inicio` (from 1) against the row's columns.
void conferirValores(const QString& registro, int inicio, const Colunas& colunas, const std::array<Currency, 12>& v,
                     const QString& onde)
{
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const QString campo = registro.mid(inicio - 1 + int(i) * 14, 14);
        const Currency esperado = colunas[i] ? v[std::size_t(colunas[i] - 1)] : Currency();
        EXPECT_EQ(campo, FormatarValorSIAI_2020(esperado)) << onde.toStdString() << " valor " << i + 1;
    }
}

// The operator's rows of the education statement, as stored (untrimmed), walked as the court does.
std::vector<std::array<Currency, 10>> caminhoAnexo11(const QString& cpf)
{
    std::vector<LinhaRelatorioSiai> rows;
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select REFERENCIA1, SIT, TIPO, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, "
                            "VALOR07 from TBREL_CONTABIL where RELATORIO = :r and OPERADOR = :o"));
    q.bind(QStringLiteral("r"), kRelatorioAnexoVIII);
    q.bind(QStringLiteral("o"), cpf);
    q.open();
    for (; !q.eof(); q.next()) {
        LinhaRelatorioSiai l;
        l.referencia1 = q.field(0).asString();
        l.sit = q.field(1).asString();
        l.tipo = q.field(2).asString();
        for (int i = 0; i < 7; ++i)
            l.valor[std::size_t(i)] = q.field(3 + i).asCurrency();
        rows.push_back(l);
    }
    return caminhoTribunalA11(rows);
}

QString chaveSit(db::Query& q)
{
    return q.field(1).asString().trimmed();
}

} // namespace

TEST_F(SiaiAnoGerado, TheFiscalAnnexesCarryTheirBuildersRows)
{
    // Another operator's education rows are not the run's to delete.
    BancoAno().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, OPERADOR, SEQUENCIA, TIPO) values "
                                      "(:r, :o, 1, '0001')"),
                       {{"r", kRelatorioAnexoVIII}, {"o", QStringLiteral("11144477735")}});
    PastaArquivosTeste dir(QStringLiteral("siai"), QStringLiteral("fiscais-2020"));
    ExecucaoSiai e(BancoAno(), ctx());
    e.valores().pasta = dir.path();
    e.valores().codigoUnidade = QStringLiteral("P038");
    QSet<QString> marcadas{QStringLiteral("CheckBox4"), QStringLiteral("CheckBox6"), QStringLiteral("CheckBox11"),
                           QStringLiteral("CheckBox12")};
    const ResultadoGeracaoSiai r = e.gerar(marcadas);
    ASSERT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    EXPECT_TRUE(marcadas.isEmpty());
    const QString cpf = ctx().CpfOperador;
    const auto arquivo = [&](const char* a) {
        return linhasArquivo(dir.arquivo(QStringLiteral("%1%2.TXT").arg(QLatin1String(a), e.valores().periodo())));
    };
    const auto larguras = [](const QStringList& l, int n) {
        for (const QString& r : l)
            EXPECT_EQ(r.size(), n) << r.left(8).toStdString();
    };

    // Annex 04: the group's amounts from position 12; the line where its group puts it.
    {
        const QStringList a = arquivo("A04_");
        ASSERT_GE(a.size(), 2);
        larguras({a.front(), a.back()}, 418);
        auto linhas = linhasDoRelatorio(kRelatorioAnexoIV, cpf, [](db::Query& q) {
            const QString sit = chaveSit(q);
            return sit == u"150" && q.field(2).asString().trimmed() == u"XVI" ? QStringLiteral("158") : sit;
        });
        ASSERT_EQ(a.size(), int(linhas.size()) + 2);
        const std::map<QChar, Colunas> grupos{
            {u'1', {2, 4, 6, 8}}, {u'2', {1, 2, 3, 4, 5, 6, 7, 8}}, {u'3', {8}}, {u'4', {8}}, {u'5', {4, 8}},
            {u'6', {2, 4, 6, 8}}, {u'7', {1, 2, 3, 4, 5, 6, 7, 8}}};
        for (int i = 1; i + 1 < a.size(); ++i) {
            const QChar g = a[i][0];
            const int posLinha = g == u'1' || g == u'2' ? 5 : g == u'4' ? 4 : 3;
            const QString linha = a[i].mid(posLinha - 1, 3).trimmed();
            ASSERT_TRUE(linhas.count(linha)) << a[i].left(12).toStdString();
            Colunas c = grupos.at(g);
            if (linha == u"158")
                c = {1, 2, 3, 4, 5, 6};
            // Line 158's six amounts make a record of 390; every other one is 418.
            EXPECT_EQ(a[i].size(), linha == u"158" ? 390 : 418) << linha.toStdString();
            conferirValores(a[i], 12, c, linhas[linha], QStringLiteral("A04_ ") + linha);
            if (g == u'1' || g == u'2' || g == u'4')
                EXPECT_EQ(a[i][2], linha.toInt() <= 60 ? u'1' : u'2') << linha.toStdString();
        }
    }

    // Annex 06: the numbered lines, by type.
    {
        const QStringList a = arquivo("A06_");
        larguras(a, 418);
        auto linhas = linhasDoRelatorio(kRelatorioAnexoVI, cpf, chaveSit);
        linhas.erase(QString());
        ASSERT_EQ(a.size(), int(linhas.size()) + 2);
        const std::map<QString, Colunas> tipos{{QStringLiteral("01"), {1, 7}}, {QStringLiteral("03"), {7}},
                                               {QStringLiteral("04"), {7}},    {QStringLiteral("05"), {7}},
                                               {QStringLiteral("06"), {4, 7}}, {QStringLiteral("07"), {7}},
                                               {QStringLiteral("08"), {7}}};
        for (int i = 1; i + 1 < a.size(); ++i) {
            const QString tipo = a[i].left(2), linha = a[i].mid(2, 2).trimmed();
            ASSERT_TRUE(linhas.count(linha)) << a[i].left(8).toStdString();
            if (tipo == u"02") {
                conferirValores(a[i], 5, {1}, linhas[linha], QStringLiteral("A06_ ") + linha);
                EXPECT_EQ(a[i].mid(18, 35), QString(35, u'0'));
                conferirValores(a[i], 54, {2, 3, 4, 5, 6, 7}, linhas[linha], QStringLiteral("A06_ ") + linha);
            } else
                conferirValores(a[i], 5, tipos.at(tipo), linhas[linha], QStringLiteral("A06_ ") + linha);
        }
        EXPECT_TRUE(a.back().startsWith(QStringLiteral("10 ")));
    }

    // Annex 12: type by type, the line at 4.
    {
        const QStringList a = arquivo("A12_");
        larguras(a, 179);
        auto linhas = linhasDoRelatorio(
            kRelatorioAnexoXII, cpf, [](db::Query& q) { return q.field(0).asString().trimmed() + u'/' + chaveSit(q); });
        ASSERT_EQ(a.size(), int(linhas.size()) + 2);
        const std::map<QChar, Colunas> tipos{
            {u'1', {3, 5, 8}},        {u'2', {2, 3, 4, 6, 8, 10}},         {u'3', {6, 8, 10}},
            {u'4', {5, 6, 7, 8, 10}}, {u'5', {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {u'6', {5, 6, 7, 8, 10}},
            {u'7', {3, 5, 8}},        {u'8', {2, 3, 4, 6, 8, 10}},         {u'9', {2, 3, 4, 6, 8, 10}}};
        QChar anterior = u'1';
        for (int i = 1; i + 1 < a.size(); ++i) {
            const QChar t = a[i][0];
            EXPECT_GE(t, anterior);
            anterior = t;
            const QString sit = a[i].mid(3, 3).trimmed();
            const QString chave = QStringLiteral("000") + t + u'/' + sit;
            ASSERT_TRUE(linhas.count(chave)) << chave.toStdString();
            Colunas c = tipos.at(t);
            if (t == u'3')
                c.push_back(sit == u"49" || sit == u"50" ? 10 : 0);
            if (t == u'5')
                c.push_back(sit == u"63" || sit == u"64" || sit == u"65" ? 10 : 0);
            conferirValores(a[i], t == u'5' ? 7 : 13, c, linhas[chave], QStringLiteral("A12_ ") + chave);
        }
    }

    // Annex 11: the rows are gone, the other operator's remain; the builder
    // run again gives the rows the file's line table reads.
    const auto contar = [](const QString& operador) {
        return BancoAno()
            .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = :r and OPERADOR = :o"),
                   {{"r", kRelatorioAnexoVIII}, {"o", operador}})
            .asInteger();
    };
    EXPECT_EQ(contar(cpf), 0);
    EXPECT_EQ(contar(QStringLiteral("11144477735")), 1);
    {
        const QStringList a = arquivo("A11_");
        larguras(a, 169);
        (*construtorAnexoRREO(kRelatorioAnexoVIII, EdicaoRREO::E2020))(
            BancoAno(), e.valores().contextoAnexo(BancoAno()), EdicaoRREO::E2020);
        auto linhas =
            linhasDoRelatorio(kRelatorioAnexoVIII, cpf, [](db::Query& q) { return q.field(2).asString().trimmed(); });
        const auto& tabela = linhasAnexo11(EdicaoRREO::E2020);
        ASSERT_EQ(a.size(), int(tabela.size()) + 2);
        // The same file by the court's walk over the rows, read by its record.
        const std::vector<std::array<Currency, 10>> caminho = caminhoAnexo11(cpf);
        ASSERT_EQ(a.size(), int(caminho.size()) + 2);
        const RecordLayout l11 = leituraA11();
        for (int i = 1; i + 1 < a.size(); ++i) {
            const RegistroLido d = lerRegistro(l11, a[i]);
            EXPECT_EQ(d.bruto(QStringLiteral("Linha")), QStringLiteral("%1").arg(i, 3));
            for (int k = 1; k <= 10; ++k)
                EXPECT_EQ(d.valor(QStringLiteral("S%1").arg(k)), caminho[std::size_t(i - 1)][std::size_t(k - 1)])
                    << "A11_ linha " << i << " valor " << k;
        }
        Currency soma;
        for (std::size_t i = 0; i < tabela.size(); ++i) {
            const QString& rec = a[int(i) + 1];
            EXPECT_EQ(rec.mid(2, 3).trimmed().toInt(), tabela[i].linha);
            std::array<Currency, 12> x{};
            for (const char* ref : tabela[i].referencias) {
                const std::array<Currency, 12>& v = linhas.at(QString::fromLatin1(ref));
                using R = RegraLinhaA11;
                switch (tabela[i].regra) {
                case R::Receita:
                    x[0] += v[1], x[1] += v[3], x[2] += v[5], x[4] += v[6];
                    break;
                case R::Despesa:
                    x = {v[0], v[1], v[2], v[6], v[3], v[4], v[5], {}, {}, {}, {}, {}};
                    break;
                case R::Valor07:
                    x[2] = v[6];
                    break;
                case R::Saldo:
                    x[2] = v[3], x[7] = v[6];
                    break;
                case R::Zeros:
                    break;
                }
            }
            for (int k = 0; k < 10; ++k) {
                EXPECT_EQ(rec.mid(11 + k * 14, 14), FormatarValorAbsolutoSIAI_2020(x[std::size_t(k)]))
                    << "A11_ linha " << tabela[i].linha << " valor " << k + 1;
                soma += x[std::size_t(k)].abs();
            }
        }
        EXPECT_FALSE(soma.isZero());
    }
}

TEST_F(SiaiAnoGerado, The2018And2019EditionsWriteTheirBuildersLinesByKey)
{
    const QString cpf = ctx().CpfOperador;
    for (const EdicaoRREO e : {EdicaoRREO::E2018, EdicaoRREO::E2019}) {
        SCOPED_TRACE(e == EdicaoRREO::E2018 ? "2018" : "2019");
        PastaArquivosTeste dir(QStringLiteral("siai"), e == EdicaoRREO::E2018 ? QStringLiteral("fiscais-2018")
                                                                              : QStringLiteral("fiscais-2019"));
        ctx().AnoExercicio = e == EdicaoRREO::E2018 ? QStringLiteral("2018") : QStringLiteral("2019");
        ExecucaoSiai x(BancoAno(), ctx());
        x.valores().pasta = dir.path();
        x.valores().codigoUnidade = QStringLiteral("P038");
        x.valores().momento = QDateTime::currentDateTime();
        const ValoresSiai& v = x.valores();
        const auto arquivo = [&](const char* a) {
            return linhasArquivo(dir.arquivo(QStringLiteral("%1%2.TXT").arg(QLatin1String(a), v.periodo())));
        };

        // Annex 03: 28 lines of thirteen records, then the thirteen signed
        // totals of line "3": line I with line II's deductions.
        gerarAnexo03(BancoAno(), v, dir.arquivo(QStringLiteral("A03_%1.TXT").arg(v.periodo())), e);
        const QStringList a03 = arquivo("A03_");
        ASSERT_EQ(a03.size(), 379);
        const auto l203 =
            linhasDoRelatorio(kRelatorioAnexoIII, cpf, [](db::Query& q) { return q.field(0).asString().trimmed(); });
        const std::vector<Currency> previsoes = [&] {
            std::vector<Currency> p;
            for (const char* tipo : {"1", "2"})
                p.push_back(BancoAno()
                                .value(QStringLiteral("select TOTAL02 from TBREL_CONTABIL where RELATORIO = 203 and "
                                                      "OPERADOR = :o and TIPO = :t"),
                                       {{"o", cpf}, {"t", QString::fromLatin1(tipo)}})
                                .asCurrency());
            return p;
        }();
        for (int k = 0; k < 13; ++k) {
            const QString r = a03[365 + k];
            EXPECT_EQ(r.mid(2, 4), QStringLiteral("3   "));
            const Currency total =
                k < 12 ? l203.at(QStringLiteral("1"))[std::size_t(k)] + l203.at(QStringLiteral("2"))[std::size_t(k)]
                       : previsoes[0] + previsoes[1];
            EXPECT_EQ(r.mid(25, 14), FormatarValorSIAI_2020(total)) << k;
        }
        EXPECT_EQ(a03[13].mid(6, 6), QStringLiteral("PA03  "));
        EXPECT_EQ(a03[377].mid(6, 6), QStringLiteral("PA03  "));

        // Annex 04: a record per row, the trailer numbered as the last row;
        // the plan mark from the line's plan.
        gerarAnexo04(BancoAno(), v, dir.arquivo(QStringLiteral("A04_%1.TXT").arg(v.periodo())), e);
        const QStringList a04 = arquivo("A04_");
        const int linhas204 = BancoAno()
                                  .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 204 "
                                                        "and OPERADOR = :o"),
                                         {{"o", cpf}})
                                  .asInteger();
        ASSERT_EQ(a04.size(), linhas204 + 2);
        EXPECT_EQ(a04.back().right(10).toInt(), a04.size() - 1);
        EXPECT_EQ(a04.back().right(10), a04[a04.size() - 2].right(10));
        EXPECT_EQ(a04.size(), e == EdicaoRREO::E2018 ? 114 : 112);
        for (int i = 1; i + 1 < a04.size(); ++i) {
            const QChar g = a04[i][0];
            const int posLinha = g == u'1' || g == u'2' ? 5 : g == u'4' ? 4 : 3;
            const int linha = a04[i].mid(posLinha - 1, 3).trimmed().toInt();
            if (linha == 51 || linha == 150)
                EXPECT_EQ(g, u'2');
            if (g == u'1' || g == u'2' || g == u'4')
                EXPECT_EQ(a04[i][2], linha <= 60 ? u'1' : u'2') << linha;
            else // groups 3 and 5: no plan, the line at 3
                EXPECT_TRUE((linha >= 52 && linha <= 53) || (linha >= 58 && linha <= 60)) << linha;
        }

        // Annex 06: lines 77 to 82 are type 07 and every later line type 08,
        // in 2019 as in 2018.
        gerarAnexo06(BancoAno(), v, dir.arquivo(QStringLiteral("A06_%1.TXT").arg(v.periodo())), e);
        const int fim07 = 82;
        for (const QString& r : arquivo("A06_").mid(1)) {
            const int linha = r.mid(2, 2).trimmed().toInt();
            if (r.startsWith(QStringLiteral("10 ")))
                continue;
            if (linha == 63)
                EXPECT_EQ(r.left(2), QStringLiteral("02"));
            if (linha >= 77)
                EXPECT_EQ(r.left(2), linha <= fim07 ? QStringLiteral("07") : QStringLiteral("08")) << linha;
        }

        // Annex 12: a record of 160 per row.
        gerarAnexo12(BancoAno(), v, dir.arquivo(QStringLiteral("A12_%1.TXT").arg(v.periodo())), e);
        const QStringList a12 = arquivo("A12_");
        EXPECT_EQ(a12.size(), BancoAno()
                                      .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = "
                                                            "208 and OPERADOR = :o"),
                                             {{"o", cpf}})
                                      .asInteger() +
                                  2);
        for (const QString& r : a12)
            EXPECT_EQ(r.size(), 160);

        // Annex 11 through the run's box, read by the court's record against
        // the court's walk over the builder's rows (run again: the box
        // deletes them). In 2018 the walk also steps over the statement's
        // three ITR rows, so its line rules fall where their numbers fall.
        QSet<QString> caixa11{QStringLiteral("CheckBox11")};
        const ResultadoGeracaoSiai r11 = x.gerar(caixa11);
        EXPECT_TRUE(r11.falha.isEmpty()) << r11.falha.toStdString();
        EXPECT_TRUE(r11.semGerador.isEmpty());
        const QStringList a11 = arquivo("A11_");
        for (const QString& r : a11) {
            EXPECT_EQ(r.size(), 169);
            EXPECT_FALSE(r.contains(u'-'));
        }
        EXPECT_TRUE(a11.front().startsWith(QStringLiteral("0A11_")));
        (*construtorAnexoRREO(kRelatorioAnexoVIII, e))(BancoAno(), x.valores().contextoAnexo(BancoAno()), e);
        const std::vector<std::array<Currency, 10>> esperado = caminhoAnexo11(cpf);
        ASSERT_EQ(a11.size(), int(esperado.size()) + 2);
        // The 2018 statement has the three ITR rows more.
        EXPECT_EQ(BancoAno()
                      .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = :r and OPERADOR = "
                                            ":o and REFERENCIA1 in ('1.5', '1.5.1', '1.5.2')"),
                             {{"r", kRelatorioAnexoVIII}, {"o", cpf}})
                      .asInteger(),
                  e == EdicaoRREO::E2018 ? 3 : 0);
        const RecordLayout l11 = leituraA11();
        Currency soma;
        for (int i = 1; i + 1 < a11.size(); ++i) {
            const RegistroLido d = lerRegistro(l11, a11[i]);
            EXPECT_EQ(d.bruto(QStringLiteral("Tipo")), QStringLiteral("1 "));
            EXPECT_EQ(d.bruto(QStringLiteral("Linha")), QStringLiteral("%1").arg(i, 3));
            EXPECT_EQ(d.bruto(QStringLiteral("B1")) + d.bruto(QStringLiteral("B2")), QString(14, u' ')) << i;
            EXPECT_EQ(d.numero(QStringLiteral("Seq")), i + 1);
            for (int k = 1; k <= 10; ++k) {
                const std::optional<Currency> lido = d.valor(QStringLiteral("S%1").arg(k));
                ASSERT_TRUE(lido.has_value()) << "A11_ linha " << i << " valor " << k;
                EXPECT_EQ(*lido, esperado[std::size_t(i - 1)][std::size_t(k - 1)])
                    << "A11_ linha " << i << " valor " << k;
                soma += *lido;
            }
        }
        EXPECT_FALSE(soma.isZero());
        EXPECT_EQ(a11.back(), QStringLiteral("9") + QString(158, u' ') +
                                  QStringLiteral("%1").arg(a11.size(), 10, 10, QLatin1Char('0')));

        // Annex 07: the powers and the total.
        gerarAnexo07(BancoAno(), v, dir.arquivo(QStringLiteral("A07_%1.TXT").arg(v.periodo())), e);
        EXPECT_EQ(arquivo("A07_").size(), 8);
    }
}

} // namespace tavrin::test
