// The balance refusals of the month's import that read the appropriations
// and banks the set leaves: a commitment above its appropriation's balance
// on its date, a credit annulled past the appropriation's balance for the
// year, a bank left negative where the unit forbids it; each refusal under
// the row of the set the window would have refused, in the window's words.
#include "interchange/SaldosImportacaoInterno.h"

#include "db/Query.h"
#include "execution/Decreto.h"
#include "execution/Remanejamento.h"
#include "planning/SaldoDotacao.h"
#include "registries/RegrasGravacao.h"
#include "treasury/FormularioCaixa.h"

using namespace Qt::StringLiterals;

namespace tavrin::intercambio::saldos {

// An amount of a file's row as a refusal shows it ("2443,56").
QString valorExibido(const QString& arquivo, const ArquivosDoMes::Linha& l, const char* coluna)
{
    return ArquivosDoMes::valor(arquivo, l, coluna).toPlainString(2).replace(u'.', u',');
}

// The first line of `arquivo` that `escolher` picks, its refusal under it;
// the refusal alone when none does.
QString naLinha(ArquivosDoMes& arquivos, const QString& arquivo,
                const std::function<bool(const ArquivosDoMes::Linha&)>& escolher, const QString& motivo)
{
    for (const ArquivosDoMes::Linha& l : arquivos.linhas(arquivo))
        if (escolher(l))
            return arquivos.onde(arquivo, l, motivo);
    return motivo;
}

// The month's commitments by appropriation, the latest number first, with
// what each still holds of its appropriation at the month's end (its value
// less what the month annulled of it). The balance is the exercise's budget
// (the commitment window writes no other year in ANOLOA).
const QString kSqlEmpenhosDotacaoMes = uR"(
select e.NEMP, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, e.DATA, e.VALOR,
       e.VALOR - coalesce((select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP
                            and a.MMAA || '' <= :c), 0)
  from TBEMPENHO e where e.MMAA = :c and e.ANOLOA = :ano
 order by e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, e.NEMP desc)"_s;

// The first commitment of the month above the free balance its
// appropriation had on its date when the commitment window saved it: the
// balance the window reads (credits up to that date, the commitments of the
// earlier months, net of their annulments) less the month's commitments of
// a lower number, saved before it.
std::optional<QString> empenhoAcimaDaDotacao(db::Database& banco, db::Transaction& transacao,
                                             const QString& competencia, ArquivosDoMes& arquivos)
{
    const auto linhas = db::selectRows(banco, kSqlEmpenhosDotacaoMes,
                                       {{u"c"_s, competencia}, {u"ano"_s, competencia.mid(2, 4)}}, &transacao);
    const auto chaveDe = [](const std::vector<db::Value>& linha) {
        QStringList chave;
        for (std::size_t i = 1; i <= 7; ++i)
            chave << linha[i].asString().trimmed();
        return chave;
    };
    // The balance the month ends with for the appropriation, its credits up
    // to `data`.
    const auto saldoAte = [&](const QStringList& chave, const QDate& data) {
        return SaldoDotacao(banco, chave[0], chave[1], chave[2], chave[3], chave[4], chave[5], chave[6], competencia,
                            data.toString(u"dd/MM/yyyy"_s), &transacao);
    };
    std::optional<qint64> primeiro; // the lowest number above its balance
    QString texto;
    for (std::size_t inicio = 0; inicio < linhas.size();) {
        const QStringList chave = chaveDe(linhas[inicio]);
        std::size_t fim = inicio;
        QDate menor = linhas[inicio][8].asDate();
        for (; fim < linhas.size() && chaveDe(linhas[fim]) == chave; ++fim)
            menor = std::min(menor, linhas[fim][8].asDate());
        // The credits only grow with the date: the balance up to the
        // appropriation's earliest commitment of the month is below every
        // other one's, and read once clears most of them.
        const Currency piso = saldoAte(chave, menor);
        Currency depois; // what this commitment and those saved after it hold
        for (std::size_t i = inicio; i < fim; ++i) {
            const std::vector<db::Value>& linha = linhas[i];
            const qint64 nemp = linha[0].asInteger();
            const QDate data = linha[8].asDate();
            const Currency valor = linha[9].asCurrency();
            depois += linha[10].asCurrency();
            if (valor <= piso + depois || (primeiro && *primeiro < nemp))
                continue;
            const Currency saldo = (data == menor ? piso : saldoAte(chave, data)) + depois;
            if (valor <= saldo)
                continue;
            const QStringList nomes = {u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s,
                                       u"ACAO"_s,  u"NDESP"_s,  u"FONTE"_s};
            QStringList dotacao;
            for (qsizetype k = 0; k < nomes.size(); ++k)
                dotacao << nomes[k] + u" = "_s + chave[k];
            primeiro = nemp;
            texto = u"o empenho %1, de %2, de %3, passa do saldo de %4 que a sua dotação (%5) tinha na data dele, e a "
                    u"janela de empenho não grava empenho acima do saldo da dotação"_s.arg(nemp)
                        .arg(data.toString(u"dd/MM/yyyy"_s), valor.format(), saldo.format(), dotacao.join(u", "));
        }
        inicio = fim;
    }
    if (!primeiro)
        return std::nullopt;
    return naLinha(
        arquivos, u"EMPENHO"_s,
        [&](const ArquivosDoMes::Linha& l) { return ArquivosDoMes::numero(u"EMPENHO"_s, l, "NEMP") == *primeiro; },
        texto);
}

// The month's annulled credits (decree lines "A" and the origins of the
// reallocations) by appropriation, with what the appropriation holds of the
// year once the set is written: the balance the decree and reallocation
// windows read before they take a credit away (the whole year's, no date).
const QString kSqlCreditosAnuladosMes = uR"(
select distinct ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE from (
  select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE from TBDECRETO where MMAA = :c and TIPO = 'A'
  union all
  select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE from TBREMANEJAMENTO where MMAA = :c and TIPO = 'A'))"_s;

// The first appropriation the month's annulled credits leave short: its
// refusal under the set's last line that takes from it (a decree's
// annulment line or a reallocation's origin), in the window's words. A
// commitment above its appropriation is judged before, by its own date.
std::optional<QString> creditoAnuladoAcimaDaDotacao(db::Database& banco, db::Transaction& transacao,
                                                    const QString& competencia, ArquivosDoMes& arquivos)
{
    const auto chaves = db::selectRows(banco, kSqlCreditosAnuladosMes, {{u"c"_s, competencia}}, &transacao);
    const char* nomes[] = {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"};
    for (const auto& linha : chaves) {
        QStringList chave;
        for (std::size_t i = 0; i < 7; ++i)
            chave << linha[i].asString().trimmed();
        const Currency saldo = SaldoDotacao(banco, chave[0], chave[1], chave[2], chave[3], chave[4], chave[5], chave[6],
                                            u"12"_s + competencia.mid(2, 4), QString(), &transacao);
        if (!saldo.isNegative())
            continue;
        const auto daDotacao = [&](const QString& arquivo, const ArquivosDoMes::Linha& l) {
            if (ArquivosDoMes::campo(arquivo, l, "TIPO") != u"A")
                return false;
            for (std::size_t i = 0; i < 7; ++i)
                if (ArquivosDoMes::campo(arquivo, l, nomes[i]) != chave[qsizetype(i)])
                    return false;
            return true;
        };
        QStringList dotacao;
        for (std::size_t i = 0; i < 7; ++i)
            dotacao << QString::fromLatin1(nomes[i]) + u" = "_s + chave[qsizetype(i)];
        const QString motivo =
            u"a dotação (%1) fica com saldo de %2 no exercício"_s.arg(dotacao.join(u", "), saldo.format());
        // The last line of the set that annuls a credit of it: the one the
        // windows, saving the set's lines in order, would have refused.
        const ArquivosDoMes::Linha* ultima = nullptr;
        QString arquivoUltima;
        for (const QString& arquivo : {u"DECRETO"_s, u"REMANEJAMENTO"_s})
            for (const ArquivosDoMes::Linha& l : arquivos.linhas(arquivo))
                if (daDotacao(arquivo, l) && (!ultima || ArquivosDoMes::data(arquivo, l, "DATA") >=
                                                             ArquivosDoMes::data(arquivoUltima, *ultima, "DATA"))) {
                    ultima = &l;
                    arquivoUltima = arquivo;
                }
        if (!ultima)
            return motivo;
        const QString janela =
            arquivoUltima == u"DECRETO" ? kMsgSaldoInsuficienteDecreto : kMsgValorInsuficienteRemanejamento;
        return arquivos.onde(
            arquivoUltima, *ultima,
            regras::textoFalhaRegra({QString(), u"VALOR"_s, valorExibido(arquivoUltima, *ultima, "VALOR"),
                                     janela + u" ("_s + motivo + u")"_s}));
    }
    return std::nullopt;
}

// The banks the month's debits take from (a payment of a commitment or of
// a resto, an extra-budget expense, the paying side of a transfer or of its
// reversal: the rows the save rule "caixa.saldo-bloqueado" judges when the
// unit forbids a negative balance), with their last such row first.
const QString kSqlBancosDebitadosMes = uR"(
select c.CODCONTA, c.DATAMOV, c.CODIGO, c.VALOR from TBCAIXA c
 where c.MMAA = :c and c.RETENCAO = 'N' and (c.RD = 2 and c.TPLANCAMENTO = 1 or c.RD = 3)
   and exists (select 1 from TBPCONTAS p where p.CODIGO = c.CODCONTA and p.TIPOCONTA = '1')
 order by c.CODCONTA, c.DATAMOV desc, c.CODIGO desc)"_s;

// A bank the month leaves below zero at the year's end when the managing
// unit forbids it ("Bloquear saldo"): the refusal under the month's last
// debit of the bank, in the window's words with the balance it then read.
std::optional<QString> bancoNegativoBloqueado(db::Database& banco, db::Transaction& transacao,
                                              const QString& competencia, const QString& unidadeGestora,
                                              ArquivosDoMes& arquivos)
{
    const QString bloquear = banco
                                 .value(u"select BLOQUEARSALDO from TBEMPRESA where UND_GESTORA = :ug"_s,
                                        {{u"ug"_s, unidadeGestora}}, &transacao)
                                 .asString()
                                 .trimmed();
    if (bloquear != u"S")
        return std::nullopt;
    const auto linhas = db::selectRows(banco, kSqlBancosDebitadosMes, {{u"c"_s, competencia}}, &transacao);
    const QDate fimDoAno(competencia.mid(2, 4).toInt() + 1, 1, 1);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const int conta = linhas[i][0].asInt();
        if (i > 0 && linhas[i - 1][0].asInt() == conta)
            continue;
        const Currency saldo = saldoContaBancaria(banco, conta, fimDoAno, &transacao);
        if (!saldo.isNegative())
            continue;
        const QDate data = linhas[i][1].asDate();
        const Currency valor = linhas[i][3].asCurrency();
        const QString motivo = u"a conta bancária %1 fica com saldo de %2 no exercício, e a unidade gestora bloqueia "
                               u"o saldo negativo"_s.arg(conta)
                                   .arg(saldo.format());
        const QString janela = QString(kMsgSaldoBloqueado + (saldo + valor).format() + u')').simplified();
        const QString texto = regras::textoFalhaRegra(
            {QString(), u"VALOR"_s, valor.toPlainString(2).replace(u'.', u','), janela + u" ("_s + motivo + u")"_s});
        // The row in the set (the import numbers the cash rows anew): the
        // file's last debit of the bank on that day of that value.
        const ArquivosDoMes::Linha* achada = nullptr;
        for (const ArquivosDoMes::Linha& l : arquivos.linhas(u"CAIXA"_s)) {
            const auto c = [&](const char* n) { return ArquivosDoMes::campo(u"CAIXA"_s, l, n); };
            if (((c("RD") == u"2" && c("TPLANCAMENTO") == u"1") || c("RD") == u"3") && c("RETENCAO") != u"S" &&
                ArquivosDoMes::numero(u"CAIXA"_s, l, "CODCONTA") == conta &&
                ArquivosDoMes::data(u"CAIXA"_s, l, "DATAMOV") == data &&
                ArquivosDoMes::valor(u"CAIXA"_s, l, "VALOR") == valor)
                achada = &l;
        }
        return achada ? arquivos.onde(u"CAIXA"_s, *achada, texto) : texto;
    }
    return std::nullopt;
}

} // namespace tavrin::intercambio::saldos
