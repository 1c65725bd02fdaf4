#include "exports/siai/AnexosLdo.h"

#include "core/ArquivoTexto.h"
#include "db/Query.h"
#include "exports/siai/FormatacaoSiai.h"

#include <algorithm>

namespace tavrin {

namespace {

const QString kSqlLinhas = QStringLiteral(R"(
select GRUPO, SEQUENCIA, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, SPB, TRIBUTO, MODALIDADE, DESCRICAO,
       COMPENSACAO, PERCENTUAL01, PERCENTUAL02
  from TBLDO
 where RELATORIO = :relatorio
 order by GRUPO, SEQUENCIA)");

const QString kSqlPib =
    QStringLiteral("select first 1 VALOR01 from TBLDO where RELATORIO = :relatorio order by GRUPO, SEQUENCIA");

// Builds a detail record field by field from position 1; the record ends
// with blanks up to its sequence number.
class Montagem {
public:
    Montagem(const QString& nome, int comprimento) : l_{nome, comprimento, {}} {}
    Montagem& texto(const QString& nome, int largura, Origem origem)
    {
        l_.campos.push_back({nome, pos_, largura, Kind::Text, std::move(origem)});
        pos_ += largura;
        return *this;
    }
    Montagem& tipoELinha()
    {
        texto(QStringLiteral("TipoRegistro"), 2, constant(QStringLiteral("1")));
        // A code: a line number that does not fit fails the record instead of naming another line.
        l_.campos.push_back({QStringLiteral("Linha"), pos_, 2, Kind::Code, column(QStringLiteral("LINHA"))});
        pos_ += 2;
        return *this;
    }
    Montagem& valor(const QString& coluna)
    {
        l_.campos.push_back(campoValorSiai(coluna, pos_, coluna));
        pos_ += 14;
        return *this;
    }
    Montagem& brancos(int largura) { return texto(QStringLiteral("Brancos%1").arg(++brancos_), largura, constant({})); }
    RecordLayout fim()
    {
        if (pos_ < l_.comprimento - 9)
            brancos(l_.comprimento - 9 - pos_);
        l_.campos.push_back({QStringLiteral("Sequencia"), pos_, 10, Kind::Number, column(QStringLiteral("SEQUENCIA"))});
        return l_;
    }

private:
    RecordLayout l_;
    int pos_ = 1;
    int brancos_ = 0;
};

QString colunaLdo(const char* prefixo, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i, 2, 10, QLatin1Char('0'));
}

// The line number right-aligned in two characters (" 5", "11").
QString textoLinha(int linha)
{
    return QStringLiteral("%1").arg(linha, 2);
}

// Every LDO annex opens and closes the same way; the body writes the records.
template <typename Corpo>
void escreverArquivo(const QString& arquivo, const ValoresSiai& v, const QString& codigo, Corpo corpo)
{
    ArquivoAnexoSiai a(arquivo, molduraLdo(codigo), v.cabecalho());
    corpo(a);
    a.concluir();
}

std::int64_t dividirArredondando(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        q += n < 0 ? -1 : 1;
    // Far beyond any field: the writer refuses it as an amount that does not fit.
    constexpr __int128 kTeto = 100'000'000'000'000'000LL;
    return std::int64_t(std::clamp<__int128>(q, -kTeto, kTeto));
}

using Valores6 = std::array<Currency, 6>;

Valores6 diferenca(const Valores6& a, const Valores6& b)
{
    Valores6 d;
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = a[i] - b[i];
    return d;
}

// A row line of annex 34: the row of sequence `sequencia` of the grupo.
LinhaFixaLdo linhaDe(int linha, int grupo, int sequencia)
{
    return {linha, {{1, grupo, sequencia, sequencia}}};
}
LinhaFixaLdo somaDe(int linha, int grupo, int de, int ate)
{
    return {linha, {{1, grupo, de, ate}}};
}

} // namespace

std::vector<LinhaLdo> lerLinhasLdo(db::Database& banco, int relatorio)
{
    db::Query q(banco);
    q.setSql(kSqlLinhas);
    q.bind(QStringLiteral("relatorio"), relatorio);
    q.open();
    std::vector<LinhaLdo> linhas;
    for (; !q.eof(); q.next()) {
        LinhaLdo l;
        l.grupo = int(q.field(0).asInteger());
        l.sequencia = int(q.field(1).asInteger());
        for (int i = 0; i < 6; ++i)
            l.valor[std::size_t(i)] = q.field(2 + i).asCurrency();
        l.spb = q.field(8).asString();
        l.tributo = q.field(9).asString();
        l.modalidade = q.field(10).asString();
        l.descricao = q.field(11).asString();
        l.compensacao = q.field(12).asString();
        l.percentual = {q.field(13).asCurrency(), q.field(14).asCurrency()};
        l.valor01Nulo = q.field(2).isNull();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

Currency pibLdo(db::Database& banco)
{
    return banco.value(kSqlPib, {{QStringLiteral("relatorio"), int(kLdoIndices)}}).asCurrency();
}

Currency percentualLdo(Currency parte, Currency base)
{
    if (base.isZero())
        return {};
    return Currency::fromCents(dividirArredondando(__int128(parte.raw()) * 10000, base.raw()));
}

Currency variacaoLdo(Currency x, Currency p)
{
    // x / p × 100 − 100 is (x − p) / p × 100, taken exactly.
    const Currency r = percentualLdo(x - p, p);
    return x.isNegative() && p.isNegative() && x < p ? -r : r;
}

MolduraAnexoSiai molduraLdo(const QString& codigo)
{
    return {codigo, 10, QStringLiteral("9"), 149};
}

RecordLayout layoutRegistroA29()
{
    Montagem m(QStringLiteral("SIAI A29_ registro 1"), 200);
    m.tipoELinha().brancos(35);
    for (int ano = 0; ano < 3; ++ano)
        m.valor(colunaLdo("VALOR", 2 * ano + 1))
            .valor(colunaLdo("VALOR", 2 * ano + 2))
            .valor(colunaLdo("PIB", 2 * ano + 1));
    return m.fim();
}

RecordLayout layoutRegistroA30()
{
    Montagem m(QStringLiteral("SIAI A30_ registro 1"), 200);
    m.tipoELinha().brancos(35);
    m.valor(QStringLiteral("VALOR01")).valor(QStringLiteral("PIB01")).valor(QStringLiteral("VALOR02"));
    m.valor(QStringLiteral("PIB02")).valor(QStringLiteral("DIFERENCA")).valor(QStringLiteral("VARIACAO"));
    return m.fim();
}

RecordLayout layoutRegistroA31()
{
    Montagem m(QStringLiteral("SIAI A31_ registro 1"), 210);
    m.tipoELinha().brancos(35).valor(QStringLiteral("VALOR01"));
    for (int i = 2; i <= 6; ++i)
        m.valor(colunaLdo("VALOR", i)).valor(colunaLdo("VARIACAO", i));
    return m.fim();
}

RecordLayout layoutRegistroA32()
{
    Montagem m(QStringLiteral("SIAI A32_ registro 1"), 200);
    m.tipoELinha().brancos(35);
    for (int i = 1; i <= 3; ++i)
        m.valor(colunaLdo("VALOR", i)).valor(colunaLdo("PARTE", i));
    return m.fim();
}

RecordLayout layoutRegistroA33e34()
{
    Montagem m(QStringLiteral("SIAI A33_/A34_ registro 1"), 200);
    m.tipoELinha().brancos(35);
    for (int i = 1; i <= 3; ++i)
        m.valor(colunaLdo("VALOR", i));
    return m.fim();
}

RecordLayout layoutRegistroA35()
{
    Montagem m(QStringLiteral("SIAI A35_ registro 1"), 218);
    m.texto(QStringLiteral("TipoRegistro"), 2, constant(QStringLiteral("1")));
    m.texto(QStringLiteral("SPB"), 50, column(QStringLiteral("SPB")));
    m.texto(QStringLiteral("TRIBUTO"), 50, column(QStringLiteral("TRIBUTO")));
    m.texto(QStringLiteral("MODALIDADE"), 50, column(QStringLiteral("MODALIDADE")));
    for (int i = 1; i <= 4; ++i)
        m.valor(colunaLdo("VALOR", i));
    return m.fim();
}

RecordLayout layoutRegistroA36()
{
    Montagem m(QStringLiteral("SIAI A36_ registro 1"), 28);
    m.tipoELinha().valor(QStringLiteral("VALOR01"));
    return m.fim();
}

RecordLayout layoutRegistroA37()
{
    Montagem m(QStringLiteral("SIAI A37_ registro 1"), 200);
    m.texto(QStringLiteral("TipoRegistro"), 2, constant(QStringLiteral("1")));
    m.texto(QStringLiteral("Risco"), 50, column(QStringLiteral("RISCO")));
    m.valor(QStringLiteral("VALOR01"));
    m.texto(QStringLiteral("Providencia"), 50, column(QStringLiteral("DESCRICAO")));
    m.valor(QStringLiteral("VALOR02"));
    return m.fim();
}

const std::vector<LinhaFixaLdo>& linhasA33(int edicao)
{
    // Revenue rows are grupo 1 (sequences 1 to 4), their application grupo 2 (5 to 9).
    static const std::vector<LinhaFixaLdo> t{
        somaDe(1, 1, 1, 4),  linhaDe(2, 1, 1),   linhaDe(3, 1, 2),  linhaDe(4, 1, 3), linhaDe(5, 1, 4),
        somaDe(6, 2, 5, 9),  somaDe(7, 2, 5, 7), linhaDe(8, 2, 5),  linhaDe(9, 2, 6), linhaDe(10, 2, 7),
        somaDe(11, 2, 8, 9), linhaDe(12, 2, 8),  linhaDe(13, 2, 9),
    };
    // 2018: the first seven rows by position, two of revenue and five of
    // their application; the court's table has no line 12.
    static const std::vector<LinhaFixaLdo> t2018{
        somaDe(1, kPorPosicao, 1, 2),  somaDe(2, kPorPosicao, 1, 2), linhaDe(3, kPorPosicao, 1),
        linhaDe(4, kPorPosicao, 2),    somaDe(5, kPorPosicao, 3, 7), somaDe(6, kPorPosicao, 3, 5),
        linhaDe(7, kPorPosicao, 3),    linhaDe(8, kPorPosicao, 4),   linhaDe(9, kPorPosicao, 5),
        somaDe(10, kPorPosicao, 6, 7), linhaDe(11, kPorPosicao, 6),  linhaDe(13, kPorPosicao, 7),
    };
    return edicao == 2018 ? t2018 : t;
}

const std::vector<LinhaFixaLdo>& linhasA34(int edicao)
{
    static const auto montar = [](bool comLinha20) {
        // Revenue of the two plans: the sums less their deductions.
        const std::vector<TermoLdo> receita1{{1, 1, 1, 10}, {-1, 1, 11, 11}};
        const std::vector<TermoLdo> receita2{{1, 1, 12, 19}, {-1, 1, 20, 20}};
        std::vector<TermoLdo> receitas = receita1;
        receitas.insert(receitas.end(), receita2.begin(), receita2.end());
        std::vector<TermoLdo> resultado = receitas;
        resultado.push_back({-1, 2, 21, 28});

        std::vector<LinhaFixaLdo> l{{1, receita1}, somaDe(2, 1, 1, 7), somaDe(3, 1, 1, 2)};
        for (int n = 4; n <= 8; ++n)
            l.push_back(linhaDe(n, 1, n - 3));
        l.push_back(somaDe(9, 1, 6, 7));
        l.push_back(linhaDe(10, 1, 6));
        l.push_back(linhaDe(11, 1, 7));
        l.push_back(somaDe(12, 1, 8, 10));
        for (int n = 13; n <= 16; ++n)
            l.push_back(linhaDe(n, 1, n - 5));
        l.push_back({17, receita2});
        l.push_back(somaDe(18, 1, 12, 18));
        l.push_back(somaDe(19, 1, 12, 15));
        // Only the 2018 table has a line 20.
        if (comLinha20)
            l.push_back(somaDe(20, 1, 12, 13));
        for (int n = 21; n <= 29; ++n)
            l.push_back(linhaDe(n, 1, n - 9));
        l.push_back({30, receitas});
        l.push_back(somaDe(31, 2, 21, 26));
        l.push_back(somaDe(32, 2, 21, 22));
        l.push_back(linhaDe(33, 2, 21));
        l.push_back(linhaDe(34, 2, 22));
        l.push_back(somaDe(35, 2, 23, 24));
        l.push_back(linhaDe(36, 2, 23));
        l.push_back(linhaDe(37, 2, 24));
        l.push_back(somaDe(38, 2, 25, 26));
        l.push_back(linhaDe(39, 2, 25));
        l.push_back(linhaDe(40, 2, 26));
        l.push_back(somaDe(41, 2, 27, 28));
        // Line 42 repeats line 41's sums, as the court's table has it.
        l.push_back(somaDe(42, 2, 27, 28));
        l.push_back(linhaDe(43, 2, 27));
        l.push_back(linhaDe(44, 2, 28));
        l.push_back(somaDe(45, 2, 21, 28));
        l.push_back({46, resultado});
        l.push_back(linhaDe(47, 3, 34));
        l.push_back(somaDe(48, 3, 29, 34));
        l.push_back(somaDe(49, 3, 29, 31));
        for (int n = 50; n <= 52; ++n)
            l.push_back(linhaDe(n, 3, n - 21));
        l.push_back(somaDe(53, 3, 32, 34));
        // The fifth contribution row: the fourth has no line of its own.
        l.push_back(linhaDe(54, 3, 33));
        return l;
    };
    static const std::vector<LinhaFixaLdo> t = montar(false), t2018 = montar(true);
    return edicao == 2018 ? t2018 : t;
}

std::array<Currency, 3> valoresLinhaFixa(const LinhaFixaLdo& linha, const std::vector<LinhaLdo>& linhas)
{
    std::array<Currency, 3> s{};
    for (const TermoLdo& t : linha.termos)
        for (std::size_t n = 0; n < linhas.size(); ++n) {
            const LinhaLdo& l = linhas[n];
            const int chave = t.grupo == kPorPosicao ? int(n) + 1 : l.sequencia;
            if ((t.grupo == kPorPosicao || l.grupo == t.grupo) && chave >= t.de && chave <= t.ate)
                for (std::size_t i = 0; i < 3; ++i)
                    s[i] += t.sinal < 0 ? -l.valor[i] : l.valor[i];
        }
    return s;
}

void escreverAnexo29(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas, Currency pib)
{
    static const RecordLayout layout = layoutRegistroA29();
    escreverArquivo(arquivo, v, QStringLiteral("A29_"), [&](ArquivoAnexoSiai& a) {
        auto registro = [&](int linha, const Valores6& x) {
            MapaValores m{{QStringLiteral("LINHA"), textoLinha(linha)}};
            for (int i = 1; i <= 6; ++i)
                m[colunaLdo("VALOR", i)] = x[std::size_t(i - 1)];
            for (int i = 1; i <= 5; i += 2)
                m[colunaLdo("PIB", i)] = percentualLdo(x[std::size_t(i - 1)], pib).abs();
            a.escrever(layout, m);
        };
        // After the primary expense, the primary result (revenue of line 2
        // less it); after the PPP expense, the PPP impact (line 9 less it).
        Valores6 guardados{};
        int linha = 1;
        for (const LinhaLdo& l : linhas) {
            registro(linha, l.valor);
            if (linha == 2 || linha == 9)
                guardados = l.valor;
            if (linha == 4 || linha == 10)
                registro(++linha, diferenca(guardados, l.valor));
            ++linha;
        }
    });
}

void escreverAnexo30(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas, Currency pib)
{
    static const RecordLayout layout = layoutRegistroA30();
    escreverArquivo(arquivo, v, QStringLiteral("A30_"), [&](ArquivoAnexoSiai& a) {
        auto registro = [&](int linha, Currency prevista, Currency realizada) {
            a.escrever(layout,
                       MapaValores{{QStringLiteral("LINHA"), textoLinha(linha)},
                                   {QStringLiteral("VALOR01"), prevista},
                                   {QStringLiteral("PIB01"), percentualLdo(prevista, pib).abs()},
                                   {QStringLiteral("VALOR02"), realizada},
                                   {QStringLiteral("PIB02"), percentualLdo(realizada, pib).abs()},
                                   {QStringLiteral("DIFERENCA"), realizada - prevista},
                                   {QStringLiteral("VARIACAO"), percentualLdo(realizada - prevista, prevista)}});
        };
        Valores6 guardados{};
        int linha = 1;
        for (const LinhaLdo& l : linhas) {
            registro(linha, l.valor[0], l.valor[1]);
            if (linha == 2)
                guardados = l.valor;
            if (linha == 4) {
                const Valores6 d = diferenca(guardados, l.valor);
                registro(++linha, d[0], d[1]);
            }
            ++linha;
        }
    });
}

void escreverAnexo31(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas)
{
    static const RecordLayout layout = layoutRegistroA31();
    escreverArquivo(arquivo, v, QStringLiteral("A31_"), [&](ArquivoAnexoSiai& a) {
        auto registro = [&](int linha, const Valores6& x) {
            MapaValores m{{QStringLiteral("LINHA"), textoLinha(linha)}, {QStringLiteral("VALOR01"), x[0]}};
            for (std::size_t i = 1; i < 6; ++i) {
                m[colunaLdo("VALOR", int(i) + 1)] = x[i];
                m[colunaLdo("VARIACAO", int(i) + 1)] = variacaoLdo(x[i], x[i - 1]);
            }
            a.escrever(layout, m);
        };
        // The two groups share the line numbering and the kept line 2: the
        // primary result follows line 4 whichever group reaches it.
        Valores6 guardados{};
        int linha = 1;
        for (int grupo = 1; grupo <= 2; ++grupo)
            for (const LinhaLdo& l : linhas) {
                if (l.grupo != grupo)
                    continue;
                registro(linha, l.valor);
                if (linha == 2)
                    guardados = l.valor;
                if (linha == 4)
                    registro(++linha, diferenca(guardados, l.valor));
                ++linha;
            }
    });
}

void escreverAnexo32(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas)
{
    static const RecordLayout layout = layoutRegistroA32();
    // The entity's block is the first three rows, the pension regime's the rest.
    std::array<Currency, 3> entidade{}, rpps{};
    for (std::size_t n = 0; n < linhas.size(); ++n)
        for (std::size_t i = 0; i < 3; ++i)
            (n < 3 ? entidade : rpps)[i] += linhas[n].valor[i];
    escreverArquivo(arquivo, v, QStringLiteral("A32_"), [&](ArquivoAnexoSiai& a) {
        for (std::size_t n = 0; n < linhas.size(); ++n) {
            const auto& total = n < 3 ? entidade : rpps;
            MapaValores m{{QStringLiteral("LINHA"), textoLinha(int(n) + 1)}};
            for (std::size_t i = 0; i < 3; ++i) {
                m[colunaLdo("VALOR", int(i) + 1)] = linhas[n].valor[i];
                m[colunaLdo("PARTE", int(i) + 1)] = percentualLdo(linhas[n].valor[i], total[i]);
            }
            a.escrever(layout, m);
        }
    });
}

namespace {

void escreverLinhasFixas(const QString& arquivo, const ValoresSiai& v, const QString& codigo,
                         const std::vector<LinhaFixaLdo>& tabela, const std::vector<LinhaLdo>& linhas)
{
    static const RecordLayout layout = layoutRegistroA33e34();
    escreverArquivo(arquivo, v, codigo, [&](ArquivoAnexoSiai& a) {
        for (const LinhaFixaLdo& f : tabela) {
            const auto x = valoresLinhaFixa(f, linhas);
            a.escrever(layout, MapaValores{{QStringLiteral("LINHA"), textoLinha(f.linha)},
                                           {QStringLiteral("VALOR01"), x[0]},
                                           {QStringLiteral("VALOR02"), x[1]},
                                           {QStringLiteral("VALOR03"), x[2]}});
        }
    });
}

// The captions of the fiscal risks by the row's position; the tenth serves
// every later row.
const char* const kRiscos[] = {
    "Demandas Judiciais",
    "Dívidas em Processos de Reconhecimento",
    "Avais e Garantias Concedidas",
    "Assunção de Passivos",
    "Assistências Diversas",
    "Outros Passivos Contigentes",
    "Frustação de Arrecadação",
    "Restituição de Tributos a Maior",
    "Discrepância de Projeções: Aumento de Salário",
    "Outros Riscos Fiscais",
};

} // namespace

void escreverAnexo33(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas)
{
    escreverLinhasFixas(arquivo, v, QStringLiteral("A33_"), linhasA33(), linhas);
}

void escreverAnexo34(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas)
{
    escreverLinhasFixas(arquivo, v, QStringLiteral("A34_"), linhasA34(), linhas);
}

void escreverAnexo33_2018(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas)
{
    escreverLinhasFixas(arquivo, v, QStringLiteral("A33_"), linhasA33(2018), linhas);
}

void escreverAnexo34_2018(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas)
{
    escreverLinhasFixas(arquivo, v, QStringLiteral("A34_"), linhasA34(2018), linhas);
}

void escreverAnexo35(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas)
{
    static const RecordLayout layout = layoutRegistroA35();
    escreverArquivo(arquivo, v, QStringLiteral("A35_"), [&](ArquivoAnexoSiai& a) {
        for (const LinhaLdo& l : linhas)
            a.escrever(layout, MapaValores{{QStringLiteral("SPB"), l.spb},
                                           {QStringLiteral("TRIBUTO"), l.tributo},
                                           {QStringLiteral("MODALIDADE"), l.modalidade},
                                           {QStringLiteral("VALOR01"), l.valor[0]},
                                           {QStringLiteral("VALOR02"), l.valor[1]},
                                           {QStringLiteral("VALOR03"), l.valor[2]},
                                           {QStringLiteral("VALOR04"), Currency()}});
    });
}

void escreverAnexo36(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas)
{
    static const RecordLayout layout = layoutRegistroA36();
    escreverArquivo(arquivo, v, QStringLiteral("A36_"), [&](ArquivoAnexoSiai& a) {
        auto registro = [&](int linha, Currency x) {
            a.escrever(layout,
                       MapaValores{{QStringLiteral("LINHA"), textoLinha(linha)}, {QStringLiteral("VALOR01"), x}});
        };
        // M runs through the margin: the permanent revenue increase less the
        // transfers (line 4), plus the expense reduction (line 6); after the
        // new expenses come their impact, a zero line and the net margin.
        Currency margem;
        int linha = 1;
        for (const LinhaLdo& l : linhas) {
            const Currency r = l.valor[0];
            registro(linha, r);
            switch (linha) {
            case 1:
                margem = r;
                break;
            case 2:
                margem -= r;
                break;
            case 3:
                margem -= r;
                registro(++linha, margem);
                break;
            case 5:
                margem += r;
                registro(++linha, margem);
                break;
            case 7:
                registro(++linha, r);
                registro(++linha, Currency());
                registro(++linha, margem - r);
                break;
            default:
                break;
            }
            ++linha;
        }
    });
}

void escreverAnexo37(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas)
{
    static const RecordLayout layout = layoutRegistroA37();
    escreverArquivo(arquivo, v, QStringLiteral("A37_"), [&](ArquivoAnexoSiai& a) {
        std::size_t posicao = 0;
        for (const LinhaLdo& l : linhas) {
            const char* risco = kRiscos[std::min(posicao++, std::size(kRiscos) - 1)];
            // Only the risks with a value are reported.
            if (l.valor[0].isZero())
                continue;
            a.escrever(layout, MapaValores{{QStringLiteral("RISCO"), QString::fromUtf8(risco)},
                                           {QStringLiteral("VALOR01"), l.valor[0]},
                                           {QStringLiteral("DESCRICAO"), l.descricao},
                                           {QStringLiteral("VALOR02"), l.valor[1]}});
        }
    });
}

void GerarSIAI_Anexo29_MetasAnuais_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo29(arquivo, v, lerLinhasLdo(banco, kLdoMetasAnuais), pibLdo(banco));
}

void GerarSIAI_Anexo30_AvaliacaoMetasAnterior_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo30(arquivo, v, lerLinhasLdo(banco, kLdoAvaliacaoMetas), pibLdo(banco));
}

void GerarSIAI_Anexo31_MetasFiscais_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo31(arquivo, v, lerLinhasLdo(banco, kLdoMetasComparadas));
}

void GerarSIAI_Anexo32_EvolucaoPatrimonio_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo32(arquivo, v, lerLinhasLdo(banco, kLdoEvolucaoPatrimonio));
}

void GerarSIAI_Anexo33_AlienacaoAtivos_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo33(arquivo, v, lerLinhasLdo(banco, kLdoAlienacaoAtivos));
}

void GerarSIAI_Anexo34_SituacaoRPPS_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo34(arquivo, v, lerLinhasLdo(banco, kLdoRegimePrevidencia));
}

void GerarSIAI_Anexo35_RenunciaReceita_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo35(arquivo, v, lerLinhasLdo(banco, kLdoRenunciaReceita));
}

void GerarSIAI_Anexo36_MargemExpansao_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo36(arquivo, v, lerLinhasLdo(banco, kLdoMargemExpansao));
}

void GerarSIAI_Anexo37_RiscosFiscais_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo37(arquivo, v, lerLinhasLdo(banco, kLdoRiscosFiscais));
}

void GerarSIAI_Anexo33_AlienacaoAtivos_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo33_2018(arquivo, v, lerLinhasLdo(banco, kLdoAlienacaoAtivos));
}

void GerarSIAI_Anexo34_SituacaoAtuarialRPPS_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    escreverAnexo34_2018(arquivo, v, lerLinhasLdo(banco, kLdoRegimePrevidencia));
}

} // namespace tavrin
