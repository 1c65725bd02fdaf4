#include "exports/siai/AnexosFiscais_2020.h"

#include "db/Query.h"
#include "exports/siai/FormatacaoSiai.h"
#include "exports/siai/MolduraSiai.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"
#include "fiscal/anexos/TabelaAnexos.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace tavrin {

namespace {

QString colunaFiscal(int i)
{
    return QStringLiteral("VALOR%1").arg(i, 2, 10, QLatin1Char('0'));
}

CampoLargura texto(const char* nome, int largura, const char* valor = "")
{
    return {QString::fromLatin1(nome), largura, Kind::Text, constant(QString::fromLatin1(valor))};
}

CampoLargura codigo(const char* nome, int largura, const char* col)
{
    return {QString::fromLatin1(nome), largura, Kind::Code, column(QString::fromLatin1(col))};
}

// The amounts of the columns, in the order given.
std::vector<CampoLargura> valores(std::initializer_list<int> colunas)
{
    std::vector<CampoLargura> p;
    for (int c : colunas)
        p.push_back(campoValorSiai(colunaFiscal(c), colunaFiscal(c)));
    return p;
}

std::vector<CampoLargura> operator+(std::vector<CampoLargura> a, const std::vector<CampoLargura>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Annex 04 ---------------------------------------------------------------

RecordLayout grupoA04(const char* grupo, int comprimento, std::vector<CampoLargura> pecas)
{
    return layoutSequencialSiai(QStringLiteral("SIAI A04_ grupo %1").arg(QLatin1String(grupo)), comprimento,
                                std::vector<CampoLargura>{texto("Grupo", 1, grupo)} + pecas);
}

// Groups 1 and 2: the plan mark between blanks, then the line.
std::vector<CampoLargura> comPlano(std::initializer_list<int> colunas)
{
    return std::vector<CampoLargura>{texto("Branco1", 1), codigo("Plano", 1, "PLANO"), texto("Branco2", 1),
                                     codigo("Linha", 3, "LINHA"), texto("Brancos", 4)} +
           valores(colunas);
}

std::vector<CampoLargura> semPlano(std::initializer_list<int> colunas)
{
    return std::vector<CampoLargura>{texto("Branco1", 1), codigo("Linha", 3, "LINHA"), texto("Brancos", 6)} +
           valores(colunas);
}

// ---- Annex 06 ---------------------------------------------------------------

RecordLayout tipoA06(const char* tipo, std::vector<CampoLargura> valoresTipo)
{
    return layoutSequencialSiai(QStringLiteral("SIAI A06_ tipo %1").arg(QLatin1String(tipo)), 418,
                                std::vector<CampoLargura>{texto("Tipo", 2, tipo), codigo("Linha", 2, "LINHA")} +
                                    valoresTipo);
}

// ---- Reading ----------------------------------------------------------------

const QString kSqlLinhasFiscais = QStringLiteral(R"(
select TIPO, SIT, REFERENCIA1, DESC1, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, VALOR07, VALOR08,
       VALOR09, VALOR10, VALOR11, VALOR12
  from TBREL_CONTABIL
 where RELATORIO = :relatorio and OPERADOR = :operador%1
 order by SEQUENCIA, SIT)");

// The values of a row's record: its amounts by column and what the caller adds.
ValoresRegistro valoresDaLinha(const LinhaRelatorioSiai& l, MapaValores extras)
{
    return [&l, extras = std::move(extras)](const QString& c) -> ValorFixo {
        if (const auto i = extras.find(c); i != extras.end())
            return i->second;
        if (c.startsWith(QStringLiteral("VALOR")))
            return l.valor[std::size_t(c.mid(5).toInt() - 1)];
        return {};
    };
}

// The rows' line numbers, checked to rise: a builder that writes a line
// twice or out of order would otherwise put a public figure on two records.
// An empty line (a title row) is 0.
std::vector<int> linhasCrescentes(const char* anexo, int relatorio, const QStringList& linhas)
{
    std::vector<int> numeros;
    int anterior = 0;
    for (const QString& sit : linhas) {
        if (sit.isEmpty()) {
            numeros.push_back(0);
            continue;
        }
        bool ok = false;
        const int n = sit.toInt(&ok);
        if (!ok || n <= anterior)
            throw FalhaArquivo(QStringLiteral("SIAI %1: a linha %2 do relatório %3 está repetida ou fora de ordem.")
                                   .arg(QLatin1String(anexo), sit)
                                   .arg(relatorio));
        numeros.push_back(anterior = n);
    }
    return numeros;
}

QStringList sits(const std::vector<LinhaRelatorioSiai>& linhas)
{
    QStringList s;
    for (const LinhaRelatorioSiai& l : linhas)
        s << l.sit;
    return s;
}

// The court's line of an annex 04 row: its SIT, but for the administration
// result (XVI), which the statement prints in the result group under line
// XI's number 150 and the court reads as its line 158.
QString linhaAnexo04(const LinhaRelatorioSiai& l)
{
    if (l.sit == u"150" && l.referencia1 == u"XVI")
        return QStringLiteral("158");
    return l.sit;
}

FalhaArquivo linhaSemRegistro(const char* anexo, int relatorio, const QString& sit)
{
    return FalhaArquivo(QStringLiteral("SIAI %1: a linha %2 do relatório %3 não tem registro no anexo.")
                            .arg(QLatin1String(anexo), sit)
                            .arg(relatorio));
}

ContextoAnexo construir(db::Database& banco, const ValoresSiai& v, int relatorio, EdicaoRREO e)
{
    const ContextoAnexo c = v.contextoAnexo(banco);
    const ConstrutorAnexoRREO* gerar = construtorAnexoRREO(relatorio, e);
    if (!gerar)
        throw FalhaArquivo(
            QStringLiteral("SIAI: o relatório %1 não tem construtor na edição do exercício.").arg(relatorio));
    (*gerar)(banco, c, e);
    return c;
}

} // namespace

RecordLayout layoutSequencialSiai(const QString& nome, int comprimento, std::vector<CampoLargura> campos)
{
    int largura = 0;
    for (const CampoLargura& c : campos)
        largura += c.largura;
    if (comprimento - 10 > largura)
        campos.push_back({QStringLiteral("BrancosFinais"), comprimento - 10 - largura, Kind::Text, constant({})});
    campos.push_back({QStringLiteral("Sequencia"), 10, Kind::Number, column(QStringLiteral("SEQUENCIA"))});
    RecordLayout l = layoutPorLarguras(nome, campos);
    l.comprimento = comprimento;
    return l;
}

const std::vector<FaixaLinhasSiai>& faixasAnexo04(EdicaoRREO e)
{
    const auto montar = [](bool planoFinanceiroCompleto) {
        const RecordLayout g1 = grupoA04("1", 418, comPlano({2, 4, 6, 8}));
        const RecordLayout g2 = grupoA04("2", 418, comPlano({1, 2, 3, 4, 5, 6, 7, 8}));
        // Group 4 has its blank after the line, not before it.
        const RecordLayout g4 = grupoA04("4", 418,
                                         std::vector<CampoLargura>{texto("Branco1", 1), codigo("Plano", 1, "PLANO"),
                                                                   codigo("Linha", 3, "LINHA"), texto("Brancos", 5)} +
                                             valores({8}));
        std::vector<FaixaLinhasSiai> t{
            {1, 34, g1},
            {35, 51, g2},
            {52, 53, grupoA04("3", 418, semPlano({8}))},
            {54, 57, g4},
            {58, 60, grupoA04("5", 418, semPlano({4, 8}))},
            {101, 133, g1},
            {134, 150, g2},
            {151, 152, g4},
        };
        // 2020: the administration's revenue and expense and its result.
        if (planoFinanceiroCompleto) {
            t.push_back({153, 154, grupoA04("6", 418, semPlano({2, 4, 6, 8}))});
            t.push_back({155, 157, grupoA04("7", 418, semPlano({1, 2, 3, 4, 5, 6, 7, 8}))});
            // Six amounts and the blanks of the eight-amount records: the
            // court reads this line 28 characters shorter (390).
            t.push_back({158, 158, grupoA04("7", 390, semPlano({1, 2, 3, 4, 5, 6}))});
        }
        return t;
    };
    static const std::vector<FaixaLinhasSiai> t2019 = montar(false), t2020 = montar(true);
    return e >= EdicaoRREO::E2020 ? t2020 : t2019;
}

const std::vector<FaixaLinhasSiai>& faixasAnexo06(EdicaoRREO e)
{
    // The results below the line (type 07) and the previous years' balances
    // with the RPPS reserve (type 08): 2018 and 2019 share the court's
    // ranges, 77 to 82 and 83 to 86, so 2019's lines 83 to 88 are all type
    // 08; 2020 ends them at 85 and 89.
    const auto montar = [](int fim07, int fim08) {
        auto so07 = [](const char* tipo) { return tipoA06(tipo, valores({7})); };
        return std::vector<FaixaLinhasSiai>{
            {1, 43, tipoA06("01", valores({1, 7}))},
            {44, 63,
             tipoA06("02", valores({1}) +
                               std::vector<CampoLargura>{texto("Zeros", 35, "00000000000000000000000000000000000")} +
                               valores({2, 3, 4, 5, 6, 7}))},
            {64, 64, so07("03")},
            {65, 67, so07("04")},
            {68, 68, so07("05")},
            {69, 76, tipoA06("06", valores({4, 7}))},
            {77, fim07, so07("07")},
            {fim07 + 1, fim08, so07("08")},
        };
    };
    static const std::vector<FaixaLinhasSiai> t2018 = montar(82, 86), t2019 = montar(82, 88), t2020 = montar(85, 89);
    return e == EdicaoRREO::E2018 ? t2018 : e == EdicaoRREO::E2019 ? t2019 : t2020;
}

MolduraAnexoSiai molduraSiai(EdicaoRREO e, const QString& codigo)
{
    // Before 2020 annex 12 had records of 160 and the plain header.
    if (e < EdicaoRREO::E2020 && codigo == u"A12_")
        return {codigo, 10, QStringLiteral("9"), 149};
    // Before 2020 the trailer of annex 04 repeats the last record's number.
    if (e < EdicaoRREO::E2020 && codigo == u"A04_") {
        MolduraAnexoSiai m = molduraSiai2020(codigo);
        m.trailerRepeteSequencia = true;
        return m;
    }
    return molduraSiai2020(codigo);
}

const RecordLayout* layoutDaLinhaSiai(const std::vector<FaixaLinhasSiai>& faixas, int linha)
{
    for (const FaixaLinhasSiai& f : faixas)
        if (linha >= f.de && linha <= f.ate)
            return &f.layout;
    return nullptr;
}

const std::vector<BlocoAnexo12>& blocosAnexo12_2020()
{
    static const std::vector<BlocoAnexo12> t = [] {
        auto bloco = [](int k, std::vector<CampoLargura> pecas) {
            const QString tipo = QStringLiteral("000%1").arg(k);
            std::vector<CampoLargura> p{{QStringLiteral("Tipo"), 3, Kind::Text, constant(QString::number(k))},
                                        codigo("Linha", 3, "LINHA")};
            // Type 5's ten amounts begin right after the line.
            if (k != 5)
                p.push_back(texto("Brancos", 6));
            return BlocoAnexo12{tipo, layoutSequencialSiai(QStringLiteral("SIAI A12_ tipo %1").arg(k), 179, p + pecas)};
        };
        const std::vector<CampoLargura> seis = valores({2, 3, 4, 6, 8, 10});
        const std::vector<CampoLargura> tres = valores({3, 5, 8});
        const std::vector<CampoLargura> cinco = valores({5, 6, 7, 8, 10});
        // The fourth amount of type 3 and the tenth of type 5 are their own
        // column: the row's VALOR10 on the lines that carry it, else zero.
        return std::vector<BlocoAnexo12>{
            bloco(1, tres),
            bloco(2, seis),
            bloco(3, valores({6, 8, 10}) + std::vector<CampoLargura>{{QStringLiteral("Minimo"), 14, Kind::Money,
                                                                      column(QStringLiteral("EXTRA"))}}),
            bloco(4, cinco),
            bloco(5, valores({1, 2, 3, 4, 5, 6, 7, 8, 9}) +
                         std::vector<CampoLargura>{
                             {QStringLiteral("Cancelados"), 14, Kind::Money, column(QStringLiteral("EXTRA"))}}),
            bloco(6, cinco),
            bloco(7, tres),
            bloco(8, seis),
            bloco(9, seis),
        };
    }();
    return t;
}

std::vector<LinhaRelatorioSiai> lerLinhasSiai(db::Database& banco, int relatorio, const QString& cpf,
                                              const QString& tipo)
{
    db::Query q(banco);
    q.setSql(kSqlLinhasFiscais.arg(tipo.isEmpty() ? QString() : QStringLiteral(" and TIPO = :tipo")));
    q.bind(QStringLiteral("relatorio"), relatorio);
    q.bind(QStringLiteral("operador"), cpf);
    if (!tipo.isEmpty())
        q.bind(QStringLiteral("tipo"), tipo);
    q.open();
    std::vector<LinhaRelatorioSiai> linhas;
    for (; !q.eof(); q.next()) {
        LinhaRelatorioSiai l;
        l.tipo = q.field(0).asString().trimmed();
        l.sit = q.field(1).asString().trimmed();
        l.referencia1 = q.field(2).asString().trimmed();
        l.desc1 = q.field(3).asString();
        for (int i = 0; i < 12; ++i)
            l.valor[std::size_t(i)] = q.field(4 + i).asCurrency();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

void escreverAnexo04(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas,
                     EdicaoRREO e)
{
    QStringList numerosCorte;
    for (const LinhaRelatorioSiai& l : linhas)
        numerosCorte << linhaAnexo04(l);
    const std::vector<int> numeros = linhasCrescentes("A04_", kRelatorioAnexoIV, numerosCorte);
    ArquivoAnexoSiai a(arquivo, molduraSiai(e, QStringLiteral("A04_")), v.cabecalho());
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const RecordLayout* layout = layoutDaLinhaSiai(faixasAnexo04(e), numeros[i]);
        if (!layout)
            throw linhaSemRegistro("A04_", kRelatorioAnexoIV, linhas[i].sit);
        // The plan is told by the line's range: 1 to 60 the plano
        // previdenciário, 101 to 158 the plano financeiro.
        const QString plano = numeros[i] <= 60 ? QStringLiteral("1") : QStringLiteral("2");
        a.escrever(*layout, valoresDaLinha(linhas[i], {{QStringLiteral("LINHA"), numerosCorte[int(i)]},
                                                       {QStringLiteral("PLANO"), plano}}));
    }
    a.concluir();
}

void escreverAnexo06(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas,
                     EdicaoRREO e)
{
    const std::vector<int> numeros = linhasCrescentes("A06_", kRelatorioAnexoVI, sits(linhas));
    ArquivoAnexoSiai a(arquivo, molduraSiai(e, QStringLiteral("A06_")), v.cabecalho());
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const LinhaRelatorioSiai& l = linhas[i];
        // Title rows have no line number and no record.
        if (l.sit.isEmpty())
            continue;
        const RecordLayout* layout = layoutDaLinhaSiai(faixasAnexo06(e), numeros[i]);
        if (!layout)
            throw linhaSemRegistro("A06_", kRelatorioAnexoVI, l.sit);
        a.escrever(*layout, valoresDaLinha(l, {{QStringLiteral("LINHA"), l.sit}}));
    }
    a.concluir();
}

void escreverAnexo12_2020(const QString& arquivo, const ValoresSiai& v,
                          const std::vector<std::vector<LinhaRelatorioSiai>>& porTipo)
{
    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A12_")), v.cabecalho());
    const std::vector<BlocoAnexo12>& blocos = blocosAnexo12_2020();
    for (std::size_t k = 0; k < blocos.size() && k < porTipo.size(); ++k) {
        std::set<QString> vistas;
        for (const LinhaRelatorioSiai& l : porTipo[k]) {
            if (!vistas.insert(l.sit).second)
                throw FalhaArquivo(QStringLiteral("SIAI A12_: a linha %1 do tipo %2 do relatório %3 está repetida.")
                                       .arg(l.sit, blocos[k].tipo)
                                       .arg(kRelatorioAnexoXII));
            bool extra = false;
            if (k == 2)
                extra = l.sit == u"49" || l.sit == u"50";
            else if (k == 4)
                extra = l.sit == u"63" || l.sit == u"64" || l.sit == u"65";
            a.escrever(blocos[k].layout,
                       valoresDaLinha(l, {{QStringLiteral("LINHA"), l.sit},
                                          {QStringLiteral("EXTRA"), extra ? l.valor[9] : Currency()}}));
        }
    }
    a.concluir();
}

// Annex 11's detail record: the line number right-aligned, ten amounts without sign.
const RecordLayout& registroA11()
{
    static const RecordLayout l = [] {
        std::vector<CampoLargura> p{texto("Tipo", 2, "1"),
                                    {QStringLiteral("Linha"), 3, Kind::Text, column(QStringLiteral("LINHA"))},
                                    texto("Brancos", 6)};
        for (int i = 1; i <= 10; ++i)
            p.push_back({QStringLiteral("A%1").arg(i), 14, Kind::Money, column(QStringLiteral("A%1").arg(i))});
        return layoutSequencialSiai(QStringLiteral("SIAI A11_ registro 1"), 169, p);
    }();
    return l;
}

// The court's line walk over the education statement, written out: the
// rows in REFERENCIA1 order (plain character order), one row per line; lines
// 4, 7 and 10 sum four revenue rows, line 11 passes over the next five rows
// and line 52 over two, lines 18 and 19 are zero lines that use no row. The
// amounts follow the TIPO of the line's last row: revenue ("0001" to
// "0003"), expense ("0004", "0009", "0011"), VALOR07 alone ("0005" to
// "0007", "0010"), the cash control ("0012"); the FUNDEB minimum ("0008")
// gives zeros. Keyed by REFERENCIA1, a row the builder no longer writes
// stops the run instead of moving every later line up.
namespace {

// The file lines of annex 11 in the 2019 numbering of the statement.
const std::vector<LinhaArquivoA11> kLinhasAnexo11_2019{
    {1, RegraLinhaA11::Receita, {"1"}},
    {2, RegraLinhaA11::Receita, {"1.1"}},
    {3, RegraLinhaA11::Receita, {"1.1.1"}},
    {4, RegraLinhaA11::Receita, {"1.1.2", "1.2", "1.2.1", "1.2.2"}},
    {5, RegraLinhaA11::Receita, {"1.3"}},
    {6, RegraLinhaA11::Receita, {"1.3.1"}},
    {7, RegraLinhaA11::Receita, {"1.3.2", "1.4", "10", "10.1"}},
    {8, RegraLinhaA11::Receita, {"10.2"}},
    {9, RegraLinhaA11::Receita, {"10.3"}},
    {10, RegraLinhaA11::Receita, {"10.4", "10.5", "10.6", "11"}},
    {11, RegraLinhaA11::Receita, {"11.1"}},
    {12, RegraLinhaA11::Despesa, {"13"}},
    {13, RegraLinhaA11::Despesa, {"13.1"}},
    {14, RegraLinhaA11::Despesa, {"13.2"}},
    {15, RegraLinhaA11::Despesa, {"14"}},
    {16, RegraLinhaA11::Despesa, {"14.1"}},
    {17, RegraLinhaA11::Despesa, {"14.2"}},
    {18, RegraLinhaA11::Zeros, {}},
    {19, RegraLinhaA11::Zeros, {}},
    {20, RegraLinhaA11::Despesa, {"15"}},
    {21, RegraLinhaA11::Valor07, {"16"}},
    {22, RegraLinhaA11::Valor07, {"16.1"}},
    {23, RegraLinhaA11::Valor07, {"16.2"}},
    {24, RegraLinhaA11::Valor07, {"17"}},
    {25, RegraLinhaA11::Valor07, {"17.1"}},
    {26, RegraLinhaA11::Valor07, {"17.2"}},
    {27, RegraLinhaA11::Valor07, {"18"}},
    {28, RegraLinhaA11::Valor07, {"19"}},
    {29, RegraLinhaA11::Valor07, {"19.1"}},
    {30, RegraLinhaA11::Valor07, {"19.2"}},
    {31, RegraLinhaA11::Valor07, {"19.3"}},
    {32, RegraLinhaA11::Receita, {"2"}},
    {33, RegraLinhaA11::Receita, {"2.1"}},
    {34, RegraLinhaA11::Receita, {"2.1.1"}},
    {35, RegraLinhaA11::Receita, {"2.1.2"}},
    {36, RegraLinhaA11::Receita, {"2.1.3"}},
    {37, RegraLinhaA11::Receita, {"2.2"}},
    {38, RegraLinhaA11::Receita, {"2.3"}},
    {39, RegraLinhaA11::Receita, {"2.4"}},
    {40, RegraLinhaA11::Receita, {"2.5"}},
    {41, RegraLinhaA11::Receita, {"2.6"}},
    {42, RegraLinhaA11::Receita, {"2.7"}},
    {43, RegraLinhaA11::Valor07, {"20"}},
    {44, RegraLinhaA11::Valor07, {"21"}},
    {45, RegraLinhaA11::Zeros, {"22"}},
    {46, RegraLinhaA11::Zeros, {"22.1"}},
    {47, RegraLinhaA11::Zeros, {"22.1.1"}},
    {48, RegraLinhaA11::Zeros, {"22.1.2"}},
    {49, RegraLinhaA11::Zeros, {"22.2"}},
    {50, RegraLinhaA11::Zeros, {"22.2.1"}},
    {51, RegraLinhaA11::Zeros, {"22.2.2"}},
    {52, RegraLinhaA11::Zeros, {"23"}},
    {53, RegraLinhaA11::Zeros, {"24"}},
    {54, RegraLinhaA11::Zeros, {"25"}},
    {55, RegraLinhaA11::Zeros, {"26"}},
    {56, RegraLinhaA11::Zeros, {"27"}},
    {57, RegraLinhaA11::Zeros, {"28"}},
    {58, RegraLinhaA11::Despesa, {"29"}},
    {59, RegraLinhaA11::Receita, {"3"}},
    {60, RegraLinhaA11::Despesa, {"30"}},
    {61, RegraLinhaA11::Despesa, {"31"}},
    {62, RegraLinhaA11::Despesa, {"32"}},
    {63, RegraLinhaA11::Despesa, {"33"}},
    {64, RegraLinhaA11::Despesa, {"34"}},
    {65, RegraLinhaA11::Despesa, {"35"}},
    {66, RegraLinhaA11::Despesa, {"36"}},
    {67, RegraLinhaA11::Despesa, {"37"}},
    {68, RegraLinhaA11::Valor07, {"38"}},
    {69, RegraLinhaA11::Valor07, {"39"}},
    {70, RegraLinhaA11::Receita, {"4"}},
    {71, RegraLinhaA11::Valor07, {"40"}},
    {72, RegraLinhaA11::Valor07, {"41"}},
    {73, RegraLinhaA11::Valor07, {"42"}},
    {74, RegraLinhaA11::Valor07, {"43"}},
    {75, RegraLinhaA11::Despesa, {"44"}},
    {76, RegraLinhaA11::Despesa, {"44.1"}},
    {77, RegraLinhaA11::Despesa, {"44.2"}},
    {78, RegraLinhaA11::Saldo, {"45"}},
    {79, RegraLinhaA11::Saldo, {"46"}},
    {80, RegraLinhaA11::Saldo, {"47"}},
    {81, RegraLinhaA11::Saldo, {"47.1"}},
    {82, RegraLinhaA11::Saldo, {"47.2"}},
    {83, RegraLinhaA11::Saldo, {"48"}},
    {84, RegraLinhaA11::Saldo, {"49"}},
    {85, RegraLinhaA11::Receita, {"5"}},
    {86, RegraLinhaA11::Receita, {"5.1"}},
    {87, RegraLinhaA11::Receita, {"5.2"}},
    {88, RegraLinhaA11::Receita, {"5.3"}},
    {89, RegraLinhaA11::Receita, {"5.4"}},
    {90, RegraLinhaA11::Receita, {"5.5"}},
    {91, RegraLinhaA11::Receita, {"5.6"}},
    {92, RegraLinhaA11::Saldo, {"50"}},
    {93, RegraLinhaA11::Saldo, {"50.1"}},
    {94, RegraLinhaA11::Saldo, {"50.2"}},
    {95, RegraLinhaA11::Saldo, {"50.3"}},
    {96, RegraLinhaA11::Saldo, {"50.4"}},
    {97, RegraLinhaA11::Saldo, {"51"}},
    {98, RegraLinhaA11::Receita, {"6"}},
    {99, RegraLinhaA11::Receita, {"6.1"}},
    {100, RegraLinhaA11::Receita, {"6.2"}},
    {101, RegraLinhaA11::Receita, {"7"}},
    {102, RegraLinhaA11::Receita, {"8"}},
    {103, RegraLinhaA11::Receita, {"9"}},
};

} // namespace

const std::vector<LinhaArquivoA11>& linhasAnexo11(EdicaoRREO)
{
    return kLinhasAnexo11_2019;
}

namespace {

bool tipoEntre(const LinhaRelatorioSiai& l, std::initializer_list<const char*> tipos)
{
    for (const char* t : tipos)
        if (l.tipo == QLatin1String(t))
            return true;
    return false;
}

} // namespace

std::vector<std::array<Currency, 10>> caminhoAnexo11(std::vector<LinhaRelatorioSiai> linhas)
{
    std::sort(linhas.begin(), linhas.end(), [](const LinhaRelatorioSiai& a, const LinhaRelatorioSiai& b) {
        return std::tie(a.referencia1, a.sit, a.tipo) < std::tie(b.referencia1, b.sit, b.tipo);
    });
    std::vector<std::array<Currency, 10>> registros;
    for (std::size_t i = 0, linha = 1; i < linhas.size(); ++linha) {
        std::array<Currency, 10> s{};
        if (tipoEntre(linhas[i], {"0001", "0002", "0003"})) {
            const bool quatro = linha == 4 || linha == 7 || linha == 10 || linha == 14;
            for (std::size_t k = 0; k < (quatro ? 4u : 1u) && i < linhas.size(); ++k, ++i) {
                const auto& v = linhas[i].valor;
                s[0] += v[1], s[1] += v[3], s[2] += v[5], s[4] += v[6];
            }
            --i; // left on the last row summed
        }
        const auto& v = linhas[i].valor;
        if (tipoEntre(linhas[i], {"0004", "0009", "0011"}))
            s = std::array<Currency, 10>{v[0], v[1], v[2], v[6], v[3], v[4], v[5], s[7], s[8], s[9]};
        if (tipoEntre(linhas[i], {"0005", "0006", "0007", "0010"}))
            s[2] = v[6];
        if (tipoEntre(linhas[i], {"0013"}))
            s[2] = v[3];
        if (tipoEntre(linhas[i], {"0012"}))
            s[2] = v[3], s[7] = v[6];
        if (linha == 18 || linha == 19)
            s = {};
        if (linha >= 107)
            s = std::array<Currency, 10>{Currency(), Currency(), Currency(), Currency(), Currency(),
                                         Currency(), Currency(), Currency(), v[3],       v[6]};
        i += linha == 11 ? 5 : linha == 52 ? 2 : 0;
        for (Currency& c : s)
            c = c.abs();
        registros.push_back(s);
        // The two zero lines come before the row they stopped on.
        if (linha != 18 && linha != 19)
            ++i;
    }
    return registros;
}

void escreverAnexo11(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas,
                     EdicaoRREO e)
{
    if (e == EdicaoRREO::E2018) {
        // The 2018 statement's three ITR rows (1.5 to 1.5.2) are walked like
        // any other: the court's line rules fall on the rows at their numbers.
        ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A11_")), v.cabecalho());
        int linha = 0;
        for (const std::array<Currency, 10>& x : caminhoAnexo11(linhas)) {
            MapaValores m{{QStringLiteral("LINHA"), QStringLiteral("%1").arg(++linha, 3)}};
            for (int i = 0; i < 10; ++i)
                m[QStringLiteral("A%1").arg(i + 1)] = x[std::size_t(i)];
            a.escrever(registroA11(), m);
        }
        a.concluir();
        return;
    }
    std::map<QString, const LinhaRelatorioSiai*> porReferencia;
    for (const LinhaRelatorioSiai& l : linhas)
        if (!porReferencia.emplace(l.referencia1, &l).second)
            throw FalhaArquivo(QStringLiteral("SIAI A11_: a linha %1 do relatório %2 está repetida.")
                                   .arg(l.referencia1)
                                   .arg(kRelatorioAnexoVIII));
    ArquivoAnexoSiai a(arquivo, molduraSiai2020(QStringLiteral("A11_")), v.cabecalho());
    // A builder that wrote nothing gives the frame alone.
    if (!linhas.empty()) {
        for (const LinhaArquivoA11& f : linhasAnexo11(e)) {
            std::array<Currency, 10> x{};
            for (const char* ref : f.referencias) {
                const auto i = porReferencia.find(QString::fromLatin1(ref));
                if (i == porReferencia.end())
                    throw FalhaArquivo(
                        QStringLiteral(
                            "SIAI A11_: a linha %1 do arquivo lê a linha %2 do relatório %3, que não foi gerada.")
                            .arg(f.linha)
                            .arg(QLatin1String(ref))
                            .arg(kRelatorioAnexoVIII));
                const auto& r = i->second->valor;
                // Which amount of the record each column feeds (0-based), by rule.
                auto somar = [&](std::initializer_list<std::pair<int, int>> pares) {
                    for (const auto& [destino, origem] : pares)
                        x[std::size_t(destino - 1)] += r[std::size_t(origem - 1)];
                };
                switch (f.regra) {
                case RegraLinhaA11::Receita:
                    somar({{1, 2}, {2, 4}, {3, 6}, {5, 7}});
                    break;
                case RegraLinhaA11::Despesa:
                    somar({{1, 1}, {2, 2}, {3, 3}, {4, 7}, {5, 4}, {6, 5}, {7, 6}});
                    break;
                case RegraLinhaA11::Valor07:
                    somar({{3, 7}});
                    break;
                case RegraLinhaA11::Saldo:
                    somar({{3, 4}, {8, 7}});
                    break;
                case RegraLinhaA11::Zeros:
                    break;
                }
            }
            MapaValores m{{QStringLiteral("LINHA"), QStringLiteral("%1").arg(f.linha, 3)}};
            for (int i = 0; i < 10; ++i)
                m[QStringLiteral("A%1").arg(i + 1)] = x[std::size_t(i)].abs();
            a.escrever(registroA11(), m);
        }
    }
    a.concluir();
}

void gerarAnexo04(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e)
{
    const ContextoAnexo c = construir(banco, v, kRelatorioAnexoIV, e);
    escreverAnexo04(arquivo, v, lerLinhasSiai(banco, kRelatorioAnexoIV, c.cpf), e);
}

void gerarAnexo06(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e)
{
    const ContextoAnexo c = construir(banco, v, kRelatorioAnexoVI, e);
    escreverAnexo06(arquivo, v, lerLinhasSiai(banco, kRelatorioAnexoVI, c.cpf), e);
}

// Annex 12 before 2020: the statement's lines in type "1" records of seven
// amounts, then the three tables by exercise, "2" (TIPO "0007"), "3"
// ("0008") and "4" ("0009"), all of 160.
const std::map<QString, RecordLayout>& registrosAnexo12_2019()
{
    static const std::map<QString, RecordLayout> t = [] {
        auto registro = [](const char* tipo, int amounts) {
            std::vector<CampoLargura> p{texto("Tipo", 2, tipo), codigo("Linha", 3, "LINHA"), texto("Brancos", 6)};
            for (int i = 1; i <= amounts; ++i)
                p.push_back({QStringLiteral("A%1").arg(i), 14, Kind::Money, column(QStringLiteral("A%1").arg(i))});
            return layoutSequencialSiai(QStringLiteral("SIAI A12_ registro %1").arg(QLatin1String(tipo)), 160, p);
        };
        return std::map<QString, RecordLayout>{{QString(), registro("1", 7)},
                                               {QStringLiteral("0007"), registro("2", 5)},
                                               {QStringLiteral("0008"), registro("3", 3)},
                                               {QStringLiteral("0009"), registro("4", 3)}};
    }();
    return t;
}

void escreverAnexo12_2019(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas)
{
    const std::map<QString, RecordLayout>& registros = registrosAnexo12_2019();
    ArquivoAnexoSiai a(arquivo, molduraSiai(EdicaoRREO::E2019, QStringLiteral("A12_")), v.cabecalho());
    // The statement's lines first, then the tables by exercise, each in the builder's order.
    for (const bool porExercicio : {false, true}) {
        for (const LinhaRelatorioSiai& l : linhas) {
            const auto r = registros.find(l.tipo);
            if ((r != registros.end()) != porExercicio)
                continue;
            std::array<Currency, 7> x{};
            if (porExercicio) {
                for (std::size_t i = 0; i < 5; ++i)
                    x[i] = l.valor[i];
            } else {
                // Committed expense's restos (VALOR07) before its percentage;
                // the revenue lines have no liquidated columns and the
                // percentage lines only their first amount.
                const int colunas[] = {1, 2, 3, 7, 4, 5, 6};
                const int quantas = l.tipo == u"0005" || l.tipo == u"0006"   ? 1
                                    : l.tipo == u"0001" || l.tipo == u"0002" ? 5
                                                                             : 7;
                for (int i = 0; i < quantas; ++i)
                    x[std::size_t(i)] = l.valor[std::size_t(colunas[i] - 1)];
            }
            MapaValores m{{QStringLiteral("LINHA"), l.sit}};
            for (int i = 0; i < 7; ++i)
                m[QStringLiteral("A%1").arg(i + 1)] = x[std::size_t(i)];
            a.escrever(porExercicio ? r->second : registros.at(QString()), m);
        }
    }
    a.concluir();
}

void gerarAnexo12(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e)
{
    if (e >= EdicaoRREO::E2020) {
        GerarSIAI_Anexo12_Saude_2020(banco, v, arquivo);
        return;
    }
    const ContextoAnexo c = construir(banco, v, kRelatorioAnexoXII, e);
    escreverAnexo12_2019(arquivo, v, lerLinhasSiai(banco, kRelatorioAnexoXII, c.cpf));
}

void GerarSIAI_Anexo04_RPPS_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo04(banco, v, arquivo, EdicaoRREO::E2020);
}

void GerarSIAI_Anexo06_ResultadoPrimario_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo06(banco, v, arquivo, EdicaoRREO::E2020);
}

void gerarAnexo11(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e)
{
    const ContextoAnexo c = construir(banco, v, kRelatorioAnexoVIII, e);
    escreverAnexo11(arquivo, v, lerLinhasSiai(banco, kRelatorioAnexoVIII, c.cpf), e);
    // The education rows live only for the file: another report that needs
    // them runs the builder again.
    banco.execute(QStringLiteral("delete from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador"),
                  {{"relatorio", kRelatorioAnexoVIII}, {"operador", c.cpf}});
}

void GerarSIAI_Anexo11_MDE_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo11(banco, v, arquivo, EdicaoRREO::E2020);
}

void GerarSIAI_Anexo12_Saude_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    const ContextoAnexo c = construir(banco, v, kRelatorioAnexoXII, EdicaoRREO::E2020);
    std::vector<std::vector<LinhaRelatorioSiai>> porTipo;
    for (const BlocoAnexo12& b : blocosAnexo12_2020())
        porTipo.push_back(lerLinhasSiai(banco, kRelatorioAnexoXII, c.cpf, b.tipo));
    escreverAnexo12_2020(arquivo, v, porTipo);
}

} // namespace tavrin
