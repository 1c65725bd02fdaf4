#pragma once
// What the Lei 4.320 balance builders share: an account row of TBCONTABIL or
// tbPContas with the totals the monthly update stored, the text rules of the
// work rows (captions of fifty characters, account codes of ten in
// REFERENCIA1) and the pass that stores zero amounts as null.
#include "core/Currency.h"
#include "planning/LinhasRel01.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

namespace lei4320 {

// One account with its stored totals. Columns a table lacks (NREC and the
// flags of tbPContas in TBCONTABIL) stay empty or zero.
struct ContaBalanco {
    QString codconta, descricao, nrec, rpexercicio, codcontarpps; // as stored, trailing blanks cut
    int extraorc = 0, transferencia = 0;
    Currency vanod, vanoc, valorantd, valorantc, debito, credito, vcancelamentodeb, vcancelamentocred;

    // Debit and credit sides with the opening balance: D and C.
    Currency debitos() const { return vanod + valorantd + debito; }
    Currency creditos() const { return vanoc + valorantc + credito; }
    // Balance B = D - C, positive in debit; BC with the cancellations of restos a pagar.
    Currency saldo() const { return debitos() - creditos(); }
    Currency saldoComCancelamentos() const { return saldo() + vcancelamentodeb - vcancelamentocred; }
    // The year's movement without the opening: YD, YC and YD - YC.
    Currency debitosAno() const { return valorantd + debito; }
    Currency creditosAno() const { return valorantc + credito; }
    Currency movimentoAno() const { return debitosAno() - creditosAno(); }
    Currency saldoAbertura() const { return vanod - vanoc; }

    bool comeca(const char* prefixo) const { return codconta.startsWith(QLatin1String(prefixo)); }
    // Characters `de` (counted from 1) and on, `n` of them; shorter codes give less.
    QString trecho(int de, int n) const { return codconta.mid(de - 1, n); }
};

// The accounts the select gives, in its order (one read of the table).
std::vector<ContaBalanco> lerContas(db::Database& banco, const QString& sql);

// One appropriation of the year with the columns the budget balance sheets read.
struct DotacaoBalanco {
    QString ndesp;
    Currency leiAtual, sup, esp, ext, anu, remanCred, remanDeb, veMes, veAtMes;

    // The kind of credit: 3 extraordinary when VL_EXT is not zero, else 2
    // special when VL_ESP is not zero, else 1 ordinary and supplementary.
    int credito() const { return !ext.isZero() ? 3 : !esp.isZero() ? 2 : 1; }
    // The amount authorised, from the credit's own base.
    Currency autorizado() const
    {
        const int n = credito();
        const Currency base = n == 3 ? ext : n == 2 ? esp : leiAtual;
        return base + sup + remanDeb - remanCred - anu;
    }
    // The amount of the law and its changes, whatever the kind of credit (the reserves).
    Currency autorizadoLei() const { return leiAtual + sup + remanDeb - remanCred - anu; }
    // Committed up to the competência: in its month and before it.
    Currency empenhado() const { return veMes + veAtMes; }
};
std::vector<DotacaoBalanco> lerDotacoes(db::Database& banco, const QString& ano);

// One TBRECFOR row: the code at one of its levels, the law's forecast and
// the amount collected up to the competência.
struct ReceitaBalanco {
    QString codigo;
    Currency valorLei, valorAteMes;
};
std::vector<ReceitaBalanco> lerReceitas(db::Database& banco);

// The twenty revenue lines the budget (Anexo 12) and financial (Anexo 13)
// balance sheets share: category and origin keys with their captions.
struct LinhaReceitaBalanco {
    const char* referencia1;
    const char* desc0;
};
extern const std::array<LinhaReceitaBalanco, 20> kReceitasBalanco;

// REFERENCIA1 holds ten characters: an eleven-character account keeps its first ten.
inline QString referencia1(const QString& conta)
{
    return conta.left(10);
}
// DESC0 and DESC1 hold fifty characters: a longer caption keeps its first fifty.
inline QString descricao50(const QString& texto)
{
    return texto.left(50);
}

// "VALOR01" ... "VALOR06".
QString valor(int k);

// Every value column of the rows that ends at zero becomes null, so that
// it prints blank. Only the rows being written pass here: other
// operators' rows are never touched.
void anularZeros(LinhasRel01& linhas);

// Sets a caption column, cut to what the column holds.
inline void descrever(LinhasRel01::Linha& l, const char* coluna, const QString& texto)
{
    l[QString::fromLatin1(coluna)] = descricao50(texto);
}

} // namespace lei4320
} // namespace tavrin
