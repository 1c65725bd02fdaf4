#pragma once
// The SIAI records as the court's tables give them, typed here apart from
// the writer's own tables, and a file read back line by line: the tests read
// what the court would.
#include "core/RecordLayout.h"
#include "core/Windows1252.h"
#include "exports/siai/Anexos03e07_2020.h"
#include "exports/siai/ValoresSiai.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <vector>

namespace tavrin::test {

// The run values of the hand-made files: bimester 3 of 2020, an original
// file of unit P038 with an accented entity name, a fixed moment.
inline ValoresSiai valoresSiaiTeste()
{
    ValoresSiai v;
    v.ano = 2020;
    v.bimestre = 3;
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ DO SERIDÓ");
    v.momento = QDateTime(QDate(2020, 7, 3), QTime(14, 5, 9));
    return v;
}

// The header of the 2020 annexes as the court's table gives it, N blanks before the sequence.
inline RecordLayout leituraCabecalho(int brancos)
{
    return {QStringLiteral("cabeçalho"),
            150 + brancos,
            {
                {QStringLiteral("Tipo"), 1, 1, Kind::Text, column(QStringLiteral("x"))},
                {QStringLiteral("Anexo"), 2, 4, Kind::Text, column(QStringLiteral("x"))},
                {QStringLiteral("Periodo1"), 6, 6, Kind::Number, column(QStringLiteral("x"))},
                {QStringLiteral("Periodo2"), 12, 6, Kind::Number, column(QStringLiteral("x"))},
                {QStringLiteral("TipoArquivo"), 18, 1, Kind::Text, column(QStringLiteral("x"))},
                {QStringLiteral("Data"), 19, 10, Kind::Date, column(QStringLiteral("x")), QStringLiteral("dd/MM/yyyy")},
                {QStringLiteral("Hora"), 29, 8, Kind::Text, column(QStringLiteral("x"))},
                {QStringLiteral("Unidade"), 37, 4, Kind::Text, column(QStringLiteral("x"))},
                {QStringLiteral("Entidade"), 41, 100, Kind::Text, column(QStringLiteral("x"))},
                {QStringLiteral("Brancos"), 141, brancos, Kind::Text, column(QStringLiteral("x"))},
                {QStringLiteral("Sequencia"), 141 + brancos, 10, Kind::Number, column(QStringLiteral("x"))},
            }};
}

inline RecordLayout leituraTrailer(int brancos)
{
    return {QStringLiteral("trailer"),
            11 + brancos,
            {
                {QStringLiteral("Tipo"), 1, 1, Kind::Text, column(QStringLiteral("x"))},
                {QStringLiteral("Brancos"), 2, brancos, Kind::Text, column(QStringLiteral("x"))},
                {QStringLiteral("Sequencia"), 2 + brancos, 10, Kind::Number, column(QStringLiteral("x"))},
            }};
}

inline const RecordLayout kLeituraA03{
    QStringLiteral("A03_ registro"),
    190,
    {
        {QStringLiteral("Tipo"), 1, 2, Kind::Text, column(QStringLiteral("x"))},
        {QStringLiteral("Linha"), 3, 4, Kind::Text, column(QStringLiteral("x"))},
        {QStringLiteral("Mes"), 7, 6, Kind::Text, column(QStringLiteral("x"))},
        {QStringLiteral("Brancos1"), 13, 13, Kind::Text, column(QStringLiteral("x"))},
        {QStringLiteral("Valor"), 26, 14, Kind::Money, column(QStringLiteral("x"))},
        {QStringLiteral("Brancos2"), 40, 141, Kind::Text, column(QStringLiteral("x"))},
        {QStringLiteral("Sequencia"), 181, 10, Kind::Number, column(QStringLiteral("x"))},
    }};

// Annex 07's amounts in file order, by the report column each one holds.
inline constexpr int kColunasA07[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11};

inline RecordLayout leituraA07()
{
    RecordLayout l{QStringLiteral("A07_ registro"),
                   418,
                   {
                       {QStringLiteral("Tipo"), 1, 2, Kind::Text, column(QStringLiteral("x"))},
                       {QStringLiteral("Ordem"), 3, 1, Kind::Number, column(QStringLiteral("x"))},
                       {QStringLiteral("Branco"), 4, 1, Kind::Text, column(QStringLiteral("x"))},
                       {QStringLiteral("Numero"), 5, 14, Kind::Number, column(QStringLiteral("x"))},
                       {QStringLiteral("Descricao"), 19, 50, Kind::Text, column(QStringLiteral("x"))},
                   }};
    int inicio = 69;
    for (int c : kColunasA07) {
        l.campos.push_back({QStringLiteral("V%1").arg(c), inicio, 14, Kind::Money, column(QStringLiteral("x"))});
        inicio += 14;
    }
    l.campos.push_back({QStringLiteral("Total"), 223, 14, Kind::Money, column(QStringLiteral("x"))});
    l.campos.push_back({QStringLiteral("Brancos"), 237, 172, Kind::Text, column(QStringLiteral("x"))});
    l.campos.push_back({QStringLiteral("Sequencia"), 409, 10, Kind::Number, column(QStringLiteral("x"))});
    return l;
}

inline CampoFixo campoLido(const char* nome, int inicio, int largura, Kind k = Kind::Text)
{
    return {QString::fromLatin1(nome), inicio, largura, k, column(QStringLiteral("x"))};
}

// The A10_ detail record is 157 characters, three fewer than its header and trailer.
inline const RecordLayout kLeituraA10{QStringLiteral("A10_"),
                                      157,
                                      {campoLido("Tipo", 1, 1), campoLido("Linha", 2, 2), campoLido("B1", 4, 8),
                                       campoLido("C1", 12, 14, Kind::Money), campoLido("C2", 26, 14, Kind::Money),
                                       campoLido("C3", 40, 14, Kind::Money), campoLido("C4", 54, 14, Kind::Money),
                                       campoLido("B2", 68, 80), campoLido("Seq", 148, 10, Kind::Number)}};

// The A11_ detail record of 169: line number at 3, ten unsigned amounts from 12.
inline RecordLayout leituraA11()
{
    RecordLayout l{
        QStringLiteral("A11_"), 169, {campoLido("Tipo", 1, 2), campoLido("Linha", 3, 3), campoLido("B1", 6, 6)}};
    for (int i = 0; i < 10; ++i)
        l.campos.push_back(
            {QStringLiteral("S%1").arg(i + 1), 12 + 14 * i, 14, Kind::Money, column(QStringLiteral("x"))});
    l.campos.push_back(campoLido("B2", 152, 8));
    l.campos.push_back(campoLido("Seq", 160, 10, Kind::Number));
    return l;
}

// Annex 11 by the court's walk over the rows of the education statement in
// REFERENCIA1, SIT, TIPO order (plain character order): each line's ten
// amounts, unsigned (VALORk in valor[k - 1]).
inline std::vector<std::array<Currency, 10>> caminhoTribunalA11(std::vector<LinhaRelatorioSiai> rows)
{
    std::sort(rows.begin(), rows.end(), [](const LinhaRelatorioSiai& a, const LinhaRelatorioSiai& b) {
        return std::tie(a.referencia1, a.sit, a.tipo) < std::tie(b.referencia1, b.sit, b.tipo);
    });
    std::vector<std::array<Currency, 10>> linhas;
    const auto tipoEm = [](const LinhaRelatorioSiai& r, std::initializer_list<const char*> ts) {
        for (const char* t : ts)
            if (r.tipo.trimmed() == QLatin1String(t))
                return true;
        return false;
    };
    for (std::size_t i = 0, l = 1; i < rows.size(); ++l) {
        // VALORk of the row the walk is on.
        const auto V = [&](int k) { return rows[i].valor[std::size_t(k - 1)]; };
        std::array<Currency, 10> s{};
        if (tipoEm(rows[i], {"0001", "0002", "0003"})) {
            const int somadas = l == 4 || l == 7 || l == 10 || l == 14 ? 4 : 1;
            for (int k = 0; k < somadas && i < rows.size(); ++k, ++i)
                s[0] += V(2), s[1] += V(4), s[2] += V(6), s[4] += V(7);
            --i; // left on the last row summed
        }
        if (tipoEm(rows[i], {"0004", "0009", "0011"}))
            s = std::array<Currency, 10>{V(1), V(2), V(3), V(7), V(4), V(5), V(6), s[7], s[8], s[9]};
        if (tipoEm(rows[i], {"0005", "0006", "0007", "0010"}))
            s[2] = V(7);
        if (tipoEm(rows[i], {"0013"}))
            s[2] = V(4);
        if (tipoEm(rows[i], {"0012"}))
            s[2] = V(4), s[7] = V(7);
        if (l == 18 || l == 19)
            s = {};
        if (l >= 107)
            s = std::array<Currency, 10>{Currency(), Currency(), Currency(), Currency(), Currency(),
                                         Currency(), Currency(), Currency(), V(4),       V(7)};
        i += l == 11 ? 5 : l == 52 ? 2 : 0;
        for (Currency& c : s)
            c = c.abs();
        linhas.push_back(s);
        if (l != 18 && l != 19)
            ++i;
    }
    return linhas;
}

// The file's lines in Windows-1252 without their CR LF; a line not ended by CR LF fails the test.
inline QStringList linhasArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "sem o arquivo " << caminho.toStdString();
        return {};
    }
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList linhas;
    for (const QByteArray& l : bytes.split('\n')) {
        if (l.isEmpty())
            continue;
        EXPECT_TRUE(l.endsWith('\r'));
        linhas << textoWindows1252(l.chopped(1));
    }
    return linhas;
}

// A file's records by their key (the record type's first characters), as
// the court's tables give them: the record's length, where its amount
// begins (0: none) and whether it takes a number of the file's sequence.
struct RegistroTabelado {
    const char* chave;
    int comprimento;
    int inicioValor;
    bool naSequencia = true;
};

// The lines of a file read against its table: every line ends in CR LF,
// has its key's length and a 14-character amount where it has one; the
// records of the sequence carry 1 to n, the trailer (the last) n; records
// outside the sequence are numbered 1, 2... apart. Answers the lines by key.
inline std::map<QString, QStringList> lerArquivoTabelado(const QString& caminho,
                                                         const std::vector<RegistroTabelado>& tabela)
{
    std::map<QString, QStringList> porChave;
    const QStringList linhas = linhasArquivo(caminho);
    std::int64_t sequencia = 0;
    std::map<QString, std::int64_t> apartes;
    for (const QString& l : linhas) {
        const RegistroTabelado* r = nullptr;
        for (const RegistroTabelado& t : tabela)
            if (l.startsWith(QString::fromLatin1(t.chave)) && (!r || qstrlen(t.chave) > qstrlen(r->chave)))
                r = &t;
        if (!r) {
            ADD_FAILURE() << "registro sem tipo conhecido: " << l.left(10).toStdString();
            continue;
        }
        const QString chave = QString::fromLatin1(r->chave);
        EXPECT_EQ(l.size(), r->comprimento) << chave.toStdString();
        const std::int64_t numero = l.right(10).toLongLong();
        EXPECT_EQ(numero, r->naSequencia ? ++sequencia : ++apartes[chave]) << chave.toStdString();
        if (r->inicioValor > 0) {
            const QString valor = l.mid(r->inicioValor - 1, 14);
            static const QRegularExpression kValor(QStringLiteral("^(-\\d{13}|\\d{14})$"));
            EXPECT_TRUE(kValor.match(valor).hasMatch()) << chave.toStdString() << " " << valor.toStdString();
        }
        porChave[chave] << l;
    }
    EXPECT_EQ(sequencia, linhas.isEmpty() ? 0 : linhas.back().right(10).toLongLong());
    return porChave;
}

// The amount that begins at `inicio` (from 1).
inline Currency valorNaLinha(const QString& linha, int inicio)
{
    return Currency::fromCents(linha.mid(inicio - 1, 14).toLongLong());
}

// The court's record lengths and where each record's amount begins.
inline const std::vector<RegistroTabelado> kTabelaA14_2019{
    {"00", 419, 0},  {"10", 460, 79}, {"20", 460, 100}, {"21", 480, 114, false}, {"30", 460, 150},
    {"04", 460, 68}, {"50", 460, 83}, {"60", 460, 93},  {"90", 460, 0},
};
inline const std::vector<RegistroTabelado> kTabelaA14_2018{
    {"00", 419, 0},  {"10", 460, 79}, {"20", 460, 100}, {"21", 460, 94, false}, {"30", 460, 150},
    {"04", 460, 68}, {"50", 460, 83}, {"60", 460, 93},  {"90", 460, 0},
};
inline const std::vector<RegistroTabelado> kTabelaPES{{"0", 418, 0}, {"1", 418, 0}, {"9", 418, 0}};

} // namespace tavrin::test
