/*
 * Repeats a saved commitment for further creditors and, if the user agrees, liquidates the whole
 * lot. The creditors are first filtered and sorted by fornecedoresMultiplos;
 * GravarMultiplosEmpenhos then marks the saved commitment, inserts a copy for each remaining
 * creditor and collects the numbers obtained. That list of numbers is all
 * LiquidarMultiplosEmpenhos needs, as it reads each commitment back from the database. Neither
 * step opens a transaction around the lot, so a failure half-way leaves the earlier commitments in
 * place.
 */
#include "execution/MultiplosEmpenhos.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <exception>

namespace tavrin {

namespace {

// The creditors' MMAA is MMAAAA: compared as AAAAMM.
const QString kSqlFornecedoresMultiplos = QStringLiteral(R"(
select CPFCNPJ from TBFORNEC
 where CPFCNPJ in (:cpfcnpjs)
   and (substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2)) <= :aaaamm
 order by NOME)");

// The run's marker is the number of its first commitment, the one the form
// saved; every copy is inserted with it.
const QString kSqlMarcarPrimeiro = QStringLiteral(R"(update TBEMPENHO set LOTE_MULTIPLO = :lote where NEMP = :lote)");

// The copy of the saved commitment for another creditor. Procurement,
// works, asset, agreement, debt and reference-competência columns stay
// empty: a multiple commitment has none of its own.
Empenho copia(const Empenho& s, const QString& fornecedor)
{
    // Fields are copied one by one, so a new column of Empenho keeps its default in the copies
    // until it is added here. NEMP is left out on purpose: each copy has its own, read after
    // inserirCopia.
    Empenho e;
    e.FORNECEDOR = fornecedor;
    e.DATA = s.DATA;
    e.ORGAO = s.ORGAO;
    e.FUNCAO = s.FUNCAO;
    e.SUBFUNCAO = s.SUBFUNCAO;
    e.PROGRAMA = s.PROGRAMA;
    e.ACAO = s.ACAO;
    e.NDESP = s.NDESP;
    e.FONTE = s.FONTE;
    e.SUBELEMENTO = s.SUBELEMENTO;
    e.TPEMPENHO = s.TPEMPENHO;
    e.TPCREDOR = s.TPCREDOR;
    e.TPMETA = s.TPMETA;
    e.TPSERVICO = s.TPSERVICO;
    // The full value goes to each creditor and is not divided: five creditors at 1000.00 commit
    // 5000.00 in total.
    e.VALOR = s.VALOR;
    e.OBRA = s.OBRA;
    e.BENS = s.BENS;
    e.HISTORICO = s.HISTORICO;
    e.PROCESSO = s.PROCESSO;
    e.MMAA = s.MMAA;
    e.ANOLOA = s.ANOLOA;
    e.OPERADOR = s.OPERADOR;
    e.DATACAD = s.DATACAD;
    e.COMP_HISTORICO = s.COMP_HISTORICO;
    e.NOME_EMITENTE = s.NOME_EMITENTE;
    e.SUBELEMENTO_STN = s.SUBELEMENTO_STN;
    e.DETALHE_FT = s.DETALHE_FT;
    e.ORC_DEMOC = s.ORC_DEMOC;
    // The same number that kSqlMarcarPrimeiro writes on the first commitment, which ties the run
    // together.
    e.LOTE_MULTIPLO = s.NEMP;
    e.TPLICI.clear();
    return e;
}

void erroInesperado(const QString& onde, const std::exception& e)
{
    ui().error(onde + QString::fromUtf8(e.what()));
}

} // namespace

QString msgAvisoMultiplos(int n)
{
    return QStringLiteral("Você optou por realizar ") + QString::number(n) +
           QStringLiteral(" empenhos com os forncedores acima listados.\r"
                          "  * Para não haver problemas de validação, o sistema limitará o uso de algumas dotações.\r"
                          "  * O valor informado deve ser o valor unitário para os empenhos.\r"
                          "  * Todas as informações digitadas serão replicadas para os demais empenhos.\r"
                          "  * Não será permitido empenho com licitação.");
}

// The count includes the commitment the form saved: with criados 3 and n 5 the text says 3 of 5
// and that 2 remain.
QString msgApenasCadastrados(int criados, int n)
{
    return QStringLiteral("Apenas ") + QString::number(criados) + QStringLiteral(" de ") + QString::number(n) +
           QStringLiteral(" foram cadastrados. \rOs ") + QString::number(n - criados) +
           QStringLiteral(" restantes não poderão ser cadastrados por insuficiência de saldo na Dotação "
                          "Orçamentário.");
}

// Creditors not found or registered after the competência drop out without a message, so the
// answer can be shorter than the pick and the caller must use it, not its own list.
QStringList fornecedoresMultiplos(db::Database& banco, const QStringList& cpfcnpjs, const QString& competencia)
{
    QStringList resposta;
    if (cpfcnpjs.isEmpty())
        return resposta;
    std::vector<db::Value> valores;
    for (const QString& c : cpfcnpjs)
        valores.emplace_back(c);
    db::Query q(banco);
    q.setSql(kSqlFornecedoresMultiplos);
    q.bindList(QStringLiteral("cpfcnpjs"), std::move(valores));
    // "032024" becomes "202403", so text order is date order: a creditor of "122023" compares as
    // "202312" and passes, which the raw texts would not allow.
    q.bind(QStringLiteral("aaaamm"), competencia.mid(2, 4) + competencia.left(2));
    q.open();
    for (q.first(); !q.eof(); q.next())
        resposta << q.field(0).asString().trimmed();
    return resposta;
}

// Two indexes run here: k walks the creditors and i marks the next free slot. The numbers are
// therefore packed at the front: if the second of four creditors fails, the result is first,
// third, fourth, 0, and a slot's position does not tell its creditor.
QList<int> GravarMultiplosEmpenhos(db::Database& banco, const Empenho& salvo, const QStringList& fornecedores,
                                   const ContextoEmpenho& ctx)
{
    const int n = int(fornecedores.size());
    QList<int> gerados(n, 0);
    if (n == 0)
        return gerados;
    gerados[0] = salvo.NEMP;
    ui().info(QStringLiteral("O Sistema fará o cadatro dos ") + QString::number(n) +
              QStringLiteral(" emepenhos. Isso pode levar algum tempo."));
    try {
        // Written before the copies, so a run that is interrupted already has its first commitment
        // marked.
        banco.execute(kSqlMarcarPrimeiro, {{"lote", salvo.NEMP}});
        GravacaoEmpenho gravacao(banco, ctx);
        int i = 1;
        for (int k = 1; k < n; ++k) {
            Empenho e = copia(salvo, fornecedores[k]);
            const auto r = gravacao.inserirCopia(e);
            // Lack of balance ends the run, since the following copies have the same value and the
            // same budget fields. Another error concerns one creditor only, and the loop goes on.
            if (r == GravacaoEmpenho::Insercao::SemSaldo) {
                ui().error(msgApenasCadastrados(i, n));
                break;
            }
            if (r == GravacaoEmpenho::Insercao::Erro) {
                ui().error(kMsgErroGravacaoEmpenho);
                continue;
            }
            gerados[i++] = e.NEMP;
        }
    } catch (const std::exception& e) {
        // Reported, not swallowed: the commitments stored so far stay.
        erroInesperado(QStringLiteral("Erro na gravação dos Múltiplos Empenhos: "), e);
        // Leaves before the question below, so a run broken by an exception is not liquidated
        // here.
        return gerados;
    }
    if (ui().question(kCaptionAtencao, kMsgEmpenhosLiquidados))
        LiquidarMultiplosEmpenhos(banco, gerados, ContextoLiquidacao::atual());
    return gerados;
}

int LiquidarMultiplosEmpenhos(db::Database& banco, const QList<int>& gerados, const ContextoLiquidacao& c)
{
    int feitas = 0;
    ui().info(QStringLiteral("O Sistema fará a liquidação dos ") + QString::number(gerados.size()) +
              QStringLiteral(" emepenhos. Isso pode levar algum tempo."));
    try {
        for (const int nemp : gerados) {
            if (nemp <= 0)
                continue;
            // Read back from the database, so the value and date liquidated are those stored. An
            // empty slot or a commitment not found is passed over without counting.
            const auto e = lerEmpenho(banco, nemp);
            if (!e)
                continue;
            Liquidacao l;
            l.EMPENHO = nemp;
            l.PARCELA = 1;
            // The year is the tail of the competência: "032024" gives "2024".
            l.ANO = c.competencia.mid(2, 4);
            l.VALOR = e->VALOR;
            l.DATA = e->DATA;
            l.MMAA = c.competencia;
            l.ORGAO = e->ORGAO;
            l.OPERADOR = c.cpfOperador;
            l.DATACAD = QDate::currentDate();
            l.TIPO_NF = estadoRioGrandeDoNorte(c.tituloEstado) ? 38 : 0;
            // A database error is caught inside the loop and costs only this commitment. Any other
            // exception reaches the outer catch and ends the loop, and the count made so far is
            // still answered.
            try {
                inserirLiquidacao(banco, l);
                ++feitas;
            } catch (const db::DbError&) {
                ui().error(QStringLiteral("Erro na Liquidação do Empenho: ") + QString::number(nemp) +
                               QStringLiteral("."),
                           kCaptionAtencao);
            }
        }
    } catch (const std::exception& e) {
        erroInesperado(QStringLiteral("Erro na liquidação dos Múltiplos Empenhos: "), e);
    }
    return feitas;
}

} // namespace tavrin
