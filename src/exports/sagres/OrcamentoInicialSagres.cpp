/*
 * Drives a run of the initial budget files from one static table that ties each screen box to its
 * output files and to the generator calls that write them. A row's position in that table is the
 * key shared by the tick marks, the request and the progress callbacks. The run takes the ticked
 * rows in table order, writes each file under a temporary name and sorts the outcome into failed,
 * written, empty or not written. Only after the last file is the whole set put in place, so the
 * written names hold only if that final step succeeds.
 */
#include "exports/sagres/OrcamentoInicialSagres.h"

#include "core/ArquivoTexto.h"
#include "core/ConjuntoArquivos.h"
#include "core/Contexto.h"
#include "exports/sagres/BalanceteSagres.h"
#include "execution/RenomearExtratos.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin {

namespace {

using Chamada = std::function<ResultadoSagres(ISagres&, const QString&)>;

// Labels and failure texts carry accents, hence the UTF-8 conversion; the call is moved into the
// entry, which owns it from then on.
ArquivoOrcamento arquivo(const char* rotulo, const char* nome, const char* falha, Chamada chamar)
{
    return {QString::fromUtf8(rotulo), QString::fromUtf8(nome), QString::fromUtf8(falha), std::move(chamar)};
}

// The defaults suit a box named by the competência that every unit may send; other boxes must
// state their period, and the structure flag needs the period spelled out before it.
CaixaOrcamento caixa(const char* legenda, const char* objeto, std::vector<ArquivoOrcamento> arquivos,
                     PeriodoNome periodo = PeriodoNome::Competencia, bool estrutura = false)
{
    return {QString::fromUtf8(legenda), QString::fromLatin1(objeto), std::move(arquivos), periodo, estrutura};
}

// The daily option leaves the budget files as they are: its marker only
// ever meant "no day's condition" to them.
const Dia kSemDia = std::nullopt;

} // namespace

// Built on the first call and shared afterwards, so references to its rows stay valid. Reordering
// the rows changes both the run order and the meaning of every row number held by callers.
const std::vector<CaixaOrcamento>& caixasOrcamento()
{
    using P = PeriodoNome;
    // clang-format off
    static const std::vector<CaixaOrcamento> c = {
        caixa("Unidade Orçamentária ", "CheckBox12", {arquivo("Unidade Orçamentária", "UnidadeOrcamentaria.txt", "Unidade Orçamentária;",
              [](ISagres& g, const QString& l) { return g.UnidadeOrcamentaria(l, kSemDia); })}, P::Competencia, true),
        caixa("PLOA ", "CheckBox1", {
              arquivo("PLOA Ação", "PloaAcao.txt", "PLOA Ação;", [](ISagres& g, const QString& l) { return g.PLOAAcao(l); }),
              arquivo("PLOA Dotação", "PloaDotacao.txt", "PLOA Dotação;", [](ISagres& g, const QString& l) { return g.PLOADotacao(l); }),
              arquivo("PLOA Programa", "PloaPrograma.txt", "PLOA Programa;", [](ISagres& g, const QString& l) { return g.PLOAPrograma(l); }),
              arquivo("PLOA Receita Prevista", "PloaReceitaPrevista.txt", "PLOA Receita Prevista;",
                      [](ISagres& g, const QString& l) { return g.PLOAReceitaPrevista(l); }),
              arquivo("PLOA Unidade Orçamentária", "PloaUnidadeOrcamentaria.txt", "PLOA Unidade Orçamentária;",
                      [](ISagres& g, const QString& l) { return g.PLOAUnidadeOrcamentaria(l); })}, P::ProximoAno),
        caixa("Programa ", "CheckBox2", {arquivo("Programa", "Programas.txt", "Programa;",
              [](ISagres& g, const QString& l) { return g.Programas(l, kSemDia); })}, P::Competencia, true),
        caixa("Ação ", "CheckBox3", {arquivo("Ação", "Acao.txt", "Ação;",
              [](ISagres& g, const QString& l) { return g.Acao(l, kSemDia); })}, P::Competencia, true),
        caixa("Dotação ", "CheckBox4", {arquivo("Dotação", "Dotacao.txt", "Dotação Orçamentária;",
              [](ISagres& g, const QString& l) { return g.Dotacao(l, kSemDia); })}, P::Competencia, true),
        caixa("Cadastro de Conta Bancária ", "CheckBox6", {arquivo("Cadastro de Conta Bancaria", "CadastroContaBancaria.txt",
              "Cadastro de Contas Bancárias;", [](ISagres& g, const QString& l) { return g.CadastroContas(l, kSemDia); })},
              P::PrimeiroDia),
        caixa("Relacionamento Conta Corrente Fonte Pagadora", "CheckBox14", {arquivo("Relacionamento Conta Corrente Fonte Pagadora",
              "RelacionamentoCCorrenteFontePagadora.txt", "Relacionamento Conta Corrente com Fonte Pagadora;",
              [](ISagres& g, const QString& l) { return g.RelacionamentoCCorrenteFontePagadora(l, kSemDia); })}, P::PrimeiroDia),
        caixa("Relacionamento de Receita Extraorçamentária ", "CheckBox8", {arquivo("Relacionamento Receita Extraorçamentária",
              "RelacionamentoReceitaExtra.txt", "Relacionamento Receita Extra;",
              [](ISagres& g, const QString& l) { return g.RelacionamentoReceitaExtra(l); })}),
        caixa("Relacionamento de Despesa Extraorçamentária ", "CheckBox9", {arquivo("Relacionamento Despesa Extraorçamentária",
              "RelacionamentoDespesaExtra.txt", "Relacionamento Despesa Extra;",
              [](ISagres& g, const QString& l) { return g.RelacionamentoDespesaExtra(l); })}),
        caixa("Receita Prevista ", "CheckBox10", {arquivo("Receita Prevista", "ReceitaPrevista.txt", "Receita Prevista;",
              [](ISagres& g, const QString& l) { return g.ReceitaPrevista(l); })}, P::Competencia, true),
        caixa("Saldo Inicial ", "CheckBox11", {arquivo("Saldo Inicial", "SaldoInicial.txt", "Saldo Inicial;",
              [](ISagres& g, const QString& l) { return g.SaldoInicial(l); })}),
        caixa("Fornecedores ", "CheckBox13", {arquivo("Fornecedores", "Fornecedores.txt", "Fornecedores;",
              [](ISagres& g, const QString& l) { return g.Fornecedores(l, kSemDia); })}, P::PrimeiroDia),
        caixa("Ordenador ", "CheckBox15", {arquivo("Ordenadores", "Ordenador.txt", "Ordenador da Despesa;",
              [](ISagres& g, const QString& l) { return g.Ordenador(l, kSemDia); })}, P::PrimeiroDia),
        caixa("Grupos da Folha de Pagamento ", "CheckBox16", {arquivo("Grupo da Folha de Pagamento",
              "CodigoAgrupamentoFolhaPagamento.txt", "Códigos Agrupamento de Folha;",
              [](ISagres& g, const QString& l) { return g.CodigoAgrupamentoFolhaPagamento(l); })}),
    };
    // clang-format on
    return c;
}

// The match is exact and case-sensitive. Check for -1 before using the result as a row, because
// the run indexes the table with the numbers it is given.
int linhaCaixaOrcamento(const QString& nomeObjeto)
{
    const auto& c = caixasOrcamento();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].nomeObjeto == nomeObjeto)
            return int(i);
    return -1;
}

// The year is taken from position 2 of MMAAAA: "122020" gives "2020" and so "PLOA 2021".
QString legendaPloa(const QString& competencia)
{
    return QStringLiteral("PLOA ") + QString::number(competencia.mid(2, 4).toInt() + 1);
}

bool orcamentoSoDaPrefeitura(const QString& unidadeGestora, int unidadesNoBanco, const QString& competencia)
{
    // The empty test must come first, as at(0) needs a character. Both years are four digits, so
    // comparing them as text orders them correctly. A unit starting with "3", among two units, in
    // "012019" gives true; one starting with "2", or the competência "122018", gives false.
    return !unidadeGestora.isEmpty() && unidadeGestora.at(0) > u'2' && unidadesNoBanco > 1 &&
           competencia.mid(2, 4) > QStringLiteral("2018");
}

int unidadesGestorasNoBanco(db::Database& banco)
{
    return banco.value(QStringLiteral("select count(*) from TBEMPRESA")).asInt();
}

// The result has one mark per table row. It ticks 13 of the 14 rows, or 8 when soPrefeitura also
// drops the five structure boxes.
MarcasOrcamento selecionarTodasOrcamento(bool soPrefeitura)
{
    const auto& c = caixasOrcamento();
    MarcasOrcamento m(c.size(), false);
    for (std::size_t i = 0; i < c.size(); ++i)
        m[i] = c[i].periodo != PeriodoNome::ProximoAno && !(soPrefeitura && c[i].estrutura);
    return m;
}

// Only adds ticks and leaves the other marks alone. The vector must already have one entry per
// table row, since it is indexed without being resized.
void marcarDiarioOrcamento(MarcasOrcamento& m)
{
    const auto& c = caixasOrcamento();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].estrutura)
            m[i] = true;
}

// pastaImportar takes precedence over the chosen folder. File names are appended directly to the
// result, so it has to end in a slash.
QString pastaOrcamento(const PedidoOrcamento& p)
{
    if (p.pastaImportar)
        return comBarraFinal(p.pastaCapturaSagres) + unidadeCapturaSagres(p.unidadeGestora) +
               QStringLiteral("/IMPORTAR/");
    return comBarraFinal(p.pasta);
}

// For unit "101001" and competência "012021", the three period kinds give
// "101001012021Programas.txt", "10100101012021Fornecedores.txt" and "1010012022PloaAcao.txt".
QString nomeArquivoOrcamento(const PedidoOrcamento& p, const CaixaOrcamento& c, const ArquivoOrcamento& a)
{
    QString periodo;
    switch (c.periodo) {
    case PeriodoNome::Competencia:
        periodo = p.competencia;
        break;
    case PeriodoNome::PrimeiroDia:
        periodo = QStringLiteral("01") + p.competencia;
        break;
    case PeriodoNome::ProximoAno:
        periodo = QString::number(p.competencia.mid(2, 4).toInt() + 1);
        break;
    }
    return pastaOrcamento(p) + p.unidadeGestora + periodo + a.arquivo;
}

QString ResultadoOrcamento::mensagem() const
{
    QStringList linhas = linhasFimGeracaoSagres(falhas, arquivos, vazios, naoEscritos);
    // An interrupted earlier run is reported even when this one succeeds, because it does not
    // count as a failure in ok().
    if (!interrompida.isEmpty())
        linhas << kMsgConjuntoInterrompido.arg(interrompida);
    return linhas.join(u'\r');
}

// Each row in p.marcadas must be a valid table row.
ResultadoOrcamento gerarOrcamentoSagres(const PedidoOrcamento& p, int versaoReceita, const FabricaSagres& fabrica,
                                        const AcompanhamentoOrcamento& acompanhamento)
{
    ResultadoOrcamento r;
    // A null generator does not end the run: each file is then listed as failed, with the exercise
    // year as the reason.
    const std::unique_ptr<ISagres> gerador = fabrica(versaoReceita);
    // Sorted on a copy because the request is const. Ticks may come in any order, but a row listed
    // twice is run twice.
    std::vector<int> linhas = p.marcadas;
    std::sort(linhas.begin(), linhas.end());
    // Asked once, before the set is opened on the same folder, so it describes the folder as the
    // run found it.
    const bool existePasta = QDir(pastaOrcamento(p)).exists();
    // The files of the run are written as one set (ConjuntoArquivos).
    ConjuntoArquivos conjunto(pastaOrcamento(p), QStringLiteral("SAGRES-ORCAMENTO"));
    if (conjunto.interrompido())
        r.interrompida = QDir::toNativeSeparators(pastaOrcamento(p));
    conjunto.aposPasso = acompanhamento.aposTroca;
    for (const int linha : linhas) {
        const CaixaOrcamento& c = caixasOrcamento()[std::size_t(linha)];
        for (const ArquivoOrcamento& a : c.arquivos) {
            // The callbacks are optional, and calling an empty std::function would throw.
            if (acompanhamento.arquivo)
                acompanhamento.arquivo(a.rotulo);
            const QString final = nomeArquivoOrcamento(p, c, a);
            // The generator only sees this temporary path; the final name is kept for the result
            // lists.
            const QString local = conjunto.temporario(QFileInfo(final).fileName());
            ResultadoSagres feito;
            // The order of the cases matters: the last one dereferences gerador, so null must be
            // ruled out first. The 2021 case uses a second generator for that one file, while the
            // others keep versaoReceita.
            if (!gerador) {
                feito = {false, kMsgExercicioSemSagres.arg(p.competencia.mid(2, 4))};
            } else if (!existePasta) {
                // No folder is made: the capture program's own must be there.
                feito = {false, QStringLiteral("pasta inexistente: %1").arg(pastaOrcamento(p))};
            } else if (a.arquivo == u"PloaReceitaPrevista.txt" && p.competencia.mid(2, 4) == u"2021") {
                // The proposal of 2022 is classified by the 2022 revenue table.
                feito = fabrica(3)->PLOAReceitaPrevista(local);
            } else {
                feito = a.chamar(*gerador, local);
            }
            const QString nome = QFileInfo(final).fileName();
            if (!feito) {
                // falhas and motivos grow together, so the same index in both describes the same
                // failure.
                r.falhas << a.falha;
                r.motivos << nome + QStringLiteral(": ") + feito.motivo;
            } else if (const QFileInfo escrito(local); escrito.exists()) {
                // Recorded before the file has its final name, which is why a failed conclusion
                // clears this list.
                r.arquivos << final;
                // An empty file still counts as written and appears in both lists; Dotacao, for
                // one, leaves 0 bytes when no appropriation matches.
                if (escrito.size() == 0)
                    r.vazios << nome;
            } else {
                // Success without a file is normal: Programas, for example, creates its file only
                // at the first record.
                r.naoEscritos << nome;
            }
        }
        // Called once per box after its last file, even if some failed; the proposal's five files
        // bring a single call.
        if (acompanhamento.fim)
            acompanhamento.fim(linha);
    }
    try {
        // Reached even when some files failed, so the good ones are still delivered.
        conjunto.concluir();
    } catch (const FalhaArquivo& f) {
        // The earlier files are back in place: none of this run's is there.
        r.falhas << f.motivo();
        r.motivos << f.motivo();
        // naoEscritos is kept, since those operations had nothing to put in place anyway.
        r.arquivos.clear();
        r.vazios.clear();
    }
    return r;
}

} // namespace tavrin
