// The patrimonial balance sheet of the general balance (Anexo 14): assets
// on the left and liabilities on the right of rows numbered within each
// part (financial, permanent, compensated), from the stored account totals.
#include "core/Funcoes.h"
#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/ContasBalanco.h"

#include <QHash>
#include <functional>

namespace tavrin {

using namespace lei4320;

namespace {

// The accounts each half reads, in one select per table.
constexpr auto kSqlContabil = R"(
select * from TBCONTABIL where CODCONTA starting with '1111' or CODCONTA starting with '12'
or CODCONTA starting with '215800' or CODCONTA starting with '5321' order by CODCONTA)";
// Reads once all the TBPCONTAS accounts that the asset and the liability half pick from by code
// prefix. A prefix tested further down, such as 1136, 7311 or 8321, finds accounts only while one
// of these conditions covers it, so a new test outside them needs its prefix added here. The order
// by CODCONTA also decides the order of the printed rows.
constexpr auto kSqlPContas = R"(
select * from TBPCONTAS where CODCONTA starting with '1' or CODCONTA starting with '7'
or CODCONTA starting with '8' or CODCONTA starting with '215920101' or CODCONTA starting with '2231'
or CODCONTA starting with '2232' order by CODCONTA)";

// Builds the rows under keys made of the part and a row number, such as "0001|1". The asset half
// inserts its rows first; the liability half then counts again from 1 and fills the right side of
// the rows it finds, adding rows once the assets run out. parte() must be called before the rows
// of each part, in both halves.
class Anexo14 {
public:
    // The numbering restarts at every part of each half.
    void parte(int tipo)
    {
        tipo_ = CompletarZeros(tipo, 4);
        n_ = 1;
    }

    // A group row of the asset half, made by the first account reaching it.
    void grupo(const char* chave, const QString& legenda, Currency v)
    {
        // The part belongs to the key, so the same group code in two parts would give two separate
        // rows.
        const QString k = tipo_ + QLatin1Char('|') + QString::fromLatin1(chave);
        const int i = grupos_.value(k, -1);
        if (i >= 0) {
            // Accounts of 100 and then 50 leave one group row with 150 in column 2, while ativo()
            // gives each account its own row with the amount in column 1.
            LinhasRel01::somar(linhas_[i], valor(2), v);
            return;
        }
        // The group row takes the next number before its first account does, so the caption prints
        // above it. grupo() therefore has to be called before ativo() for the same account.
        LinhasRel01::Linha& l = nova();
        l[QStringLiteral("REFERENCIA1")] = QString::fromLatin1(chave);
        descrever(l, "DESC0", legenda);
        l[valor(2)] = v;
        // nova() has just appended the row, so it is the last one. Its index stays good because
        // rows are only added after it.
        grupos_.insert(k, linhas_.tamanho() - 1);
    }

    void ativo(const QString& referencia, const QString& texto, int k, Currency v)
    {
        // This inserts without looking for an existing row, which holds only because the numbers
        // of a part are still unused while the assets are written.
        LinhasRel01::Linha& l = nova();
        l[QStringLiteral("REFERENCIA1")] = referencia1(referencia);
        descrever(l, "DESC0", texto);
        l[valor(k)] = v;
    }

    // A liability line beside the asset row of the same number, or a new
    // row numbered on. `coluna` answers the column and text by whether the
    // row already existed.
    void passivo(const QString& referencia, const std::function<std::pair<int, QString>(bool existente)>& colunaTexto,
                 Currency v)
    {
        // With six asset rows in the part, liabilities 1 to 6 land on those rows, group rows
        // included, and the seventh creates row 007 with an empty left side. TIPO and SIT are
        // written only on a created row, as an asset row already has them.
        bool nova = false;
        LinhasRel01::Linha& l = linhas_.obter(chave(n_), &nova);
        if (nova) {
            l[QStringLiteral("TIPO")] = tipo_;
            l[QStringLiteral("SIT")] = CompletarZeros(n_, 3);
        }
        // The column and text can be asked for only now, because they may depend on whether the
        // row was found or created.
        const auto [k, texto] = colunaTexto(!nova);
        l[QStringLiteral("REFERENCIA2")] = referencia;
        descrever(l, "DESC1", texto);
        l[valor(k)] = v;
        ++n_;
    }
    void passivo(const QString& referencia, const QString& texto, Currency v)
    {
        passivo(
            referencia, [&texto](bool) { return std::pair<int, QString>(5, texto); }, v);
    }

    // Every part shows, an empty one as a bare row "001".
    void completar()
    {
        // Both halves number from 1, so a part with any row at all has a row 1, and looking for
        // that key is enough. This must run after both halves, or the bare row would take the key
        // that nova() inserts.
        for (int t = 1; t <= 3; ++t) {
            const QString tipo = CompletarZeros(t, 4);
            if (linhas_.achar(tipo + QStringLiteral("|1")) >= 0)
                continue;
            LinhasRel01::Linha& l = linhas_.inserir(tipo + QStringLiteral("|1"));
            l[QStringLiteral("TIPO")] = tipo;
            l[QStringLiteral("SIT")] = QStringLiteral("001");
        }
    }

    LinhasRel01& linhas() { return linhas_; }

private:
    QString chave(int n) const { return tipo_ + QLatin1Char('|') + QString::number(n); }
    LinhasRel01::Linha& nova()
    {
        LinhasRel01::Linha& l = linhas_.inserir(chave(n_));
        l[QStringLiteral("TIPO")] = tipo_;
        l[QStringLiteral("SIT")] = CompletarZeros(n_, 3);
        ++n_;
        return l;
    }

    LinhasRel01 linhas_;
    QHash<QString, int> grupos_;
    QString tipo_;
    // Number of the next row in the current part, shared by both halves and set back to 1 by
    // parte().
    int n_ = 1;
};

// Compares whole codes, unlike the prefix tests with comeca(), so sub-accounts of a listed code do
// not match.
bool umDe(const QString& codigo, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

void ativoFinanceiro(Anexo14& a, const std::vector<ContaBalanco>& contabil, const std::vector<ContaBalanco>& pcontas)
{
    a.parte(1);
    for (const ContaBalanco& c : contabil) {
        const bool dezOnze = c.trecho(10, 2) == QLatin1String("00");
        // Under 1111202, 11112020000 is left out, since its characters 8-9 are "00". 11112020100
        // is listed and added to the group, while 11112020101 is listed, indented, without being
        // added.
        const bool selecionada = (c.comeca("111110101") && dezOnze) || (c.comeca("111110102") && dezOnze) ||
                                 (c.comeca("1111201") && c.trecho(8, 4) == QLatin1String("0000")) ||
                                 (c.comeca("1111202") && c.trecho(8, 2) != QLatin1String("00"));
        const Currency b = c.saldo();
        if (!selecionada || b.isZero())
            continue;
        // The bank sub-accounts print indented and outside "Disponível".
        const bool foraDoGrupo = c.comeca("1111202") && !dezOnze;
        if (!foraDoGrupo)
            a.grupo("101D000000", QStringLiteral("Disponível"), b);
        a.ativo(c.codconta, foraDoGrupo ? QStringLiteral("    ") + c.descricao : c.descricao, 1, b);
    }
    for (const ContaBalanco& c : pcontas) {
        const Currency b = c.saldo();
        // Account 215920101 changes side with its sign: a positive balance is an asset here, a
        // negative one goes to passivo() with the sign turned.
        if ((c.comeca("1136") && !b.isZero()) || (c.comeca("215920101") && b > Currency())) {
            a.grupo("102R000000", QStringLiteral("Realizável"), b);
            a.ativo(c.codconta, QStringLiteral("    ") + c.descricao, 1, b);
        }
    }
    // A pass of its own keeps "Realizável" together: in code order the 215920101 accounts come
    // after 1138 and 1222, so a single pass would put them below these groups.
    for (const ContaBalanco& c : pcontas) {
        const Currency b = c.saldo();
        if (b.isZero())
            continue;
        if (c.comeca("1138") || c.comeca("1199") || c.comeca("1328"))
            a.grupo("103P000000", QStringLiteral("Pendente"), b);
        else if (c.comeca("1222"))
            a.grupo("104C000000", QStringLiteral("Crédito"), b);
        else
            continue;
        a.ativo(c.codconta, QStringLiteral("    ") + c.descricao, 1, b);
    }
}

void ativoPermanenteCompensado(Anexo14& a, const std::vector<ContaBalanco>& contabil,
                               const std::vector<ContaBalanco>& pcontas)
{
    a.parte(2);
    for (const ContaBalanco& c : contabil) {
        const Currency b = c.saldo();
        if (b.isZero() || !umDe(c.codconta, {"12310000000", "12330000000", "12390000000", "12410000000", "12420000000",
                                             "12430000000", "12490000000", "12140000000"}))
            continue;
        a.grupo("105B000000", QStringLiteral("Bens Incorporaveis"), b);
        // Only the first two codes have a caption of their own; the other codes of the list share
        // the last one, and the account's description is not used.
        const QString texto = c.codconta == QLatin1String("12310000000") ? QStringLiteral("Bens Móveis")
                              : c.codconta == QLatin1String("12330000000")
                                  ? QStringLiteral("Bens Imóveis")
                                  : QStringLiteral("Bens de Natureza Industrial ou Diversos");
        a.ativo(c.codconta, QStringLiteral("    ") + texto, 1, b);
    }
    for (const ContaBalanco& c : pcontas) {
        const Currency bc = c.saldoComCancelamentos();
        if (c.codconta != QLatin1String("11232010101") || bc.isZero())
            continue;
        a.grupo("106D000000", QStringLiteral("Dívida"), bc);
        a.ativo(c.codconta, QStringLiteral("    ") + c.descricao, 1, bc);
    }
    a.parte(3);
    // The compensated part has no group rows, so each account puts its absolute balance straight
    // into column 2. The reference keeps four characters of the code, giving "7311000000" for each
    // of them.
    for (const ContaBalanco& c : pcontas) {
        const Currency b = c.saldo().abs();
        if (c.comeca("7311") && !b.isZero())
            a.ativo(c.codconta.left(4) + QStringLiteral("000000"), QStringLiteral("  ") + c.descricao, 2, b);
    }
}

void passivo(Anexo14& a, const std::vector<ContaBalanco>& contabil, const std::vector<ContaBalanco>& pcontas)
{
    // Goes back to row 1 of the financial part, so that the liabilities fill in beside the assets
    // already there.
    a.parte(1);
    for (const ContaBalanco& c : contabil) {
        const Currency v = c.saldoComCancelamentos().abs();
        if (c.comeca("215800") && !v.isZero())
            a.passivo(c.codconta, c.descricao, v);
    }
    for (const ContaBalanco& c : pcontas) {
        const Currency b = c.saldo();
        if (c.comeca("215920101") && b.isNegative())
            a.passivo(c.codconta, c.descricao, -b);
    }
    for (const ContaBalanco& c : contabil) {
        // The sign is turned but not dropped, unlike the 215800 accounts above: a balance of -80
        // prints as 80, and one of 80 as -80.
        const Currency v = -c.saldoComCancelamentos();
        if (!c.comeca("5321201") || c.codconta == QLatin1String("53212010100") || v.isZero())
            continue;
        // A sub-account is told by chars 10-11 beside an asset row and by
        // chars 8-9 on a row of its own.
        a.passivo(
            c.codconta,
            [&c](bool existente) {
                // For 53212010200 the result depends on the row: beside an asset, characters 10-11
                // are "00" and it goes unindented to column 5; on a new row, characters 8-9 are
                // "02" and it goes indented to column 4.
                const bool sub =
                    existente ? c.trecho(10, 2) != QLatin1String("00") : c.trecho(8, 2) != QLatin1String("00");
                return sub ? std::pair<int, QString>(4, QStringLiteral("    ") + c.descricao)
                           : std::pair<int, QString>(5, c.descricao);
            },
            v);
    }
    a.parte(2);
    // One pass per prefix puts the 2231 accounts before the 2232 ones and decides which
    // abbreviation precedes the description.
    for (const char* prefixo : {"2231", "2232"})
        for (const ContaBalanco& c : pcontas) {
            const Currency v = c.saldoComCancelamentos().abs();
            if (c.comeca(prefixo) && !v.isZero())
                a.passivo(c.codconta,
                          (QLatin1String(prefixo) == QLatin1String("2231") ? QStringLiteral("D.F.I.-")
                                                                           : QStringLiteral("D.F.E.-")) +
                              c.descricao,
                          v);
        }
    // The compensated liabilities pair with the compensated assets by row
    // number, as the other parts do, so that several "8321" accounts each
    // keep their own line.
    a.parte(3);
    for (const ContaBalanco& c : pcontas) {
        const Currency b = c.saldo().abs();
        if (c.comeca("8321") && !b.isZero())
            a.passivo(c.codconta.left(4) + QStringLiteral("000000"), QStringLiteral("  ") + c.descricao, b);
    }
}

} // namespace

void GerarAnexo14_BalancoPatrimonial(db::Database& banco, const QString& rel, const QString& operador)
{
    const std::vector<ContaBalanco> contabil = lerContas(banco, QString::fromLatin1(kSqlContabil));
    const std::vector<ContaBalanco> pcontas = lerContas(banco, QString::fromLatin1(kSqlPContas));
    // The order of the calls matters: the assets number their rows from 1, the liabilities attach
    // to those numbers, and completar() then adds only the parts that neither half reached.
    Anexo14 a;
    ativoFinanceiro(a, contabil, pcontas);
    ativoPermanenteCompensado(a, contabil, pcontas);
    passivo(a, contabil, pcontas);
    a.completar();
    anularZeros(a.linhas());
    a.linhas().gravar(banco, rel, operador);
}

} // namespace tavrin
