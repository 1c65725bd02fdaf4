// Treasury movements of ExecucaoAno: the tbCaixa rows of receipts and their
// reversals, transfers, the paying over of retentions, deposits and opening
// balances.
#include "CadastrosAno.h"
#include "ExecucaoAno.h"
#include "DocumentosCaixaAno.h"
#include "DocumentosDespesaAno.h"
#include "ReceitasFiscaisAno.h"

#include "core/Funcoes.h"

namespace tavrin::gerador {

void ExecucaoAno::gravarCaixa(const Caixa& c)
{
    caixa_->gravar({c.codigo,
                    c.chave,
                    c.conta,
                    c.tpLancamento,
                    c.codReceita.isEmpty() ? db::Value() : db::Value(c.codReceita),
                    c.data,
                    c.valor,
                    c.fornecedor.isEmpty() ? db::Value() : db::Value(c.fornecedor),
                    c.rd,
                    c.oe,
                    c.dc,
                    c.doc.isEmpty() ? db::Value() : db::Value(c.doc),
                    c.vlEmp,
                    c.historico,
                    c.retencao,
                    c.cheque.isEmpty() ? db::Value() : db::Value(c.cheque),
                    c.tpPago.isEmpty() ? db::Value() : db::Value(c.tpPago),
                    c.dataNf.isValid() ? db::Value(c.dataNf) : db::Value(),
                    c.numeroNf,
                    c.numeroNf.isNull() ? db::Value() : db::Value("1"),
                    c.parcela,
                    c.nemp,
                    mmaa(c.data),
                    c.data,
                    c.nempRp,
                    c.anoRp,
                    c.complemento.isEmpty() ? db::Value() : db::Value(c.complemento),
                    1,
                    c.competenciaRef,
                    m_.operador,
                    c.vlPgRpp,
                    c.vlPgRpnp,
                    c.tipoLanRec,
                    QStringLiteral("GERADOR"),
                    c.ftExercicio,
                    detalheDaFonte(c.tpPago, m_.ano),
                    c.id,
                    c.estornoId,
                    c.atributoDeb,
                    c.atributoCred,
                    c.vibInss,
                    c.vibIrrf,
                    c.vibRpps,
                    c.anoRefExtra});
}

void ExecucaoAno::ligarReceitaConta(int conta, const QString& receita, const QString& ug)
{
    if (receitaConta_.insert({conta, receita, ug}).second)
        receitaConta_i_->gravar({conta, receita, QString::number(m_.ano), ug});
}

const QString& ExecucaoAno::fonteDoRecebimento(int receita, int fonte) const
{
    return fonte > 0 ? fontesReceita_[std::size_t(fonte - 1)] : m_.receitas[std::size_t(receita)].fonte;
}

void ExecucaoAno::receber(int receita, Currency valor, bool estornar, int fonte)
{
    Receita rc = m_.receitas[std::size_t(receita)];
    rc.fonte = fonteDoRecebimento(receita, fonte);
    const Caixa c = arrecadar(rc, m_.contaReceita.at(rc.codigo), valor);
    arrecadado_[{rc.codigo, rc.fonte}] += valor;
    Currency estorno;
    if (estornar) {
        // Within the receipt's month: the month's collection never goes below zero.
        QDate dia = proximoDiaUtil(hoje_.addDays(s_.inteiro(1, 3)));
        if (dia.month() != hoje_.month())
            dia = hoje_;
        estorno = parte(valor, s_.inteiro(10, 100));
        agendar(dia, {Tipo::EstornarReceita, receita, estorno, c.id, c.codigo, fonte});
        // A bound resource's transfer credited in error comes back as it
        // should (aux 2: not reversed again), or its plans would spend
        // beyond what the resource received.
        if (fonteVinculada(rc.fonte))
            agendar(dia.addDays(1), {Tipo::Receber, receita, estorno, 2, fonte});
    }
    // What the reversal will take back is never spent in between, nor the
    // FUNDEB's fifth of a base (deducted at the month's end, at most a
    // quarter more for a while when the deduction is reversed in part), nor
    // what the code's other deductions may take.
    const int reservado = baseDoFundeb(rc.stn) ? 25 : deducaoAlemDoFundeb(rc.codigo);
    const Currency fundeb = Currency::fromCents((valor.cents() * reservado + 99) / 100);
    caixaDoAno_[{c.conta, rc.fonte}] += valor - estorno - fundeb;
}

ExecucaoAno::Caixa ExecucaoAno::arrecadar(const Receita& rc, int contaReceita, Currency valor)
{
    const int grupo = m_.grupoArrecadador(rc.fonte);
    const QString ug = m_.ugDoGrupo(grupo);
    Caixa c;
    c.codigo = ++codigoCaixa_;
    c.id = ++idCaixa_;
    c.conta = m_.banco(grupo, rc.fonte);
    c.chave = contaReceita;
    c.rd = 1;
    c.oe = 1;
    c.codReceita = rc.codigo;
    c.dc = QStringLiteral("+");
    c.valor = valor;
    c.data = hoje_;
    c.tpPago = rc.fonte;
    c.tipoLanRec = 1;
    c.fornecedor = contribuinteDaReceita(m_, rc.codigo, c.codigo);
    c.doc = QStringLiteral("GUIA %1").arg(CompletarZeros(c.codigo, 6));
    c.historico = historico(QStringLiteral("ARRECADACAO DE %1").arg(rc.descr));
    gravarCaixa(c);
    ligarReceitaConta(c.conta, rc.codigo, ug);
    return c;
}

void ExecucaoAno::estornarReceita(int /*id*/, int codigo, int receita, Currency valor, int fonte)
{
    Receita rc = m_.receitas[std::size_t(receita)];
    rc.fonte = fonteDoRecebimento(receita, fonte);
    const int grupo = m_.grupoArrecadador(rc.fonte);
    Caixa c;
    c.codigo = ++codigoCaixa_;
    c.id = ++idCaixa_;
    c.conta = m_.banco(grupo, rc.fonte);
    c.chave = m_.contaReceita.at(rc.codigo);
    c.tpLancamento = 2;
    c.rd = 1;
    c.oe = 1;
    c.codReceita = rc.codigo;
    // The receipt form writes "+" on a reversal too: with TPLANCAMENTO 2 the
    // bank balance counts it as money out.
    c.dc = QStringLiteral("+");
    c.valor = valor;
    c.data = hoje_;
    c.tpPago = rc.fonte;
    c.tipoLanRec = 1;
    // The reversal names whom the receipt named.
    c.fornecedor = contribuinteDaReceita(m_, rc.codigo, codigo);
    // A budget-revenue reversal names the reversed movement in COMPLEMENTO.
    c.complemento = CompletarZeros(codigo, 5) + QStringLiteral("01");
    c.historico =
        historico(QStringLiteral("ESTORNO DE ARRECADACAO DE %1 - VALOR LANCADO EM DUPLICIDADE").arg(rc.descr));
    gravarCaixa(c);
    arrecadado_[{rc.codigo, rc.fonte}] -= valor;
}

Currency ExecucaoAno::duodecimosReservados() const
{
    Currency r;
    for (const auto& [mes, valor] : duodecimosAPassar_)
        if (mes <= hoje_.month() + 1)
            r += valor;
    return r;
}

void ExecucaoAno::repassar(int grupo, Currency valor, int mes)
{
    // As the transfer window writes each side: CODCONTA gives, CHAVE receives.
    const ModeloAno::Repasse& contas = m_.contaRepasse.at(grupo);
    // Granted from the executive's cash of the year, which the payments
    // leave to it: a day later when it is short all the same (before the
    // first receipts of the year).
    Currency& caixaExecutivo = caixaDoAno_[{m_.banco(2, QStringLiteral("001")), QStringLiteral("001")}];
    // With it go the decrees' credits of the unit that fall to the month.
    const auto credito = creditosARepassar_.find({grupo, mes});
    const Currency total = valor + (credito == creditosARepassar_.end() ? Currency() : credito->second);
    if (caixaExecutivo < total) {
        agendar(hoje_.addDays(1), {Tipo::Repassar, grupo, valor, mes});
        return;
    }
    if (credito != creditosARepassar_.end())
        creditosARepassar_.erase(credito);
    valor = total;
    caixaExecutivo -= valor;
    duodecimosAPassar_[mes] -= valor;
    caixaDoAno_[{m_.banco(grupo, QStringLiteral("001")), QStringLiteral("001")}] += valor;
    const std::pair<int, int> lados[] = {{m_.banco(2, QStringLiteral("001")), contas.concedida},
                                         {contas.recebida, m_.banco(grupo, QStringLiteral("001"))}};
    // Both sides name the unit that receives, as its creditor.
    const auto unidade = m_.credorDaUg.find(m_.ugDoGrupo(grupo));
    const QString recebedor = unidade != m_.credorDaUg.end() ? unidade->second.doc : m_.cnpjEntidade;
    for (const auto& [de, para] : lados) {
        Caixa c;
        c.fornecedor = recebedor;
        c.codigo = ++codigoCaixa_;
        c.id = ++idCaixa_;
        c.conta = de;
        c.chave = para;
        c.rd = 3;
        c.oe = 3;
        c.dc = QStringLiteral("-");
        c.valor = valor;
        c.data = hoje_;
        c.tpPago = QStringLiteral("001");
        c.doc = QStringLiteral("TED %1").arg(CompletarZeros(c.codigo, 6));
        // The transfer window asks for the cheque (or the automatic debit)
        // of each side, and its reversal repeats it.
        c.cheque = chequeDoMovimento(c.codigo);
        c.historico = historico(QStringLiteral("REPASSE FINANCEIRO DO MES %1").arg(mmaa(hoje_)));
        gravarCaixa(c);
    }
}

void ExecucaoAno::repassarCredito(const Dotacao& d, Currency valor)
{
    // The chamber's twelfths are its constitutional share of the revenue,
    // and stay; a decree in December has no twelfth left to go with.
    const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
    if (d.fonte != u"001" || o.poder == u"1" || !gruposRepassados_.count(o.grupo) || hoje_.month() >= 12)
        return;
    const int primeiro = hoje_.month() + 1, meses = 13 - primeiro;
    for (int mes = primeiro; mes <= 12; ++mes) {
        const Currency parte = Currency::fromCents(valor.cents() / meses + (mes == 12 ? valor.cents() % meses : 0));
        creditosARepassar_[{o.grupo, mes}] += parte;
        duodecimosAPassar_[mes] += parte;
    }
}

void ExecucaoAno::recolher(int mes)
{
    for (auto i = aRecolher_.begin(); i != aRecolher_.end();) {
        const auto& [m, conta, banco, fonte] = i->first;
        if (m != mes) {
            ++i;
            continue;
        }
        // What the month's reversed payments gave back leaves nothing to pay
        // over: no window writes an expense of no amount.
        if (i->second <= Currency()) {
            i = aRecolher_.erase(i);
            continue;
        }
        Caixa c;
        c.codigo = ++codigoCaixa_;
        c.id = ++idCaixa_;
        c.conta = banco;
        c.chave = conta;
        c.rd = 2;
        c.oe = 2;
        c.dc = QStringLiteral("-");
        c.valor = i->second;
        c.data = hoje_;
        c.tpPago = fonte;
        c.fornecedor = credorDoRecolhimento(m_, conta);
        c.competenciaRef = QStringLiteral("%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(m_.ano);
        c.anoRefExtra = QString::number(m_.ano);
        c.cheque = chequeDoMovimento(c.codigo);
        c.doc = QStringLiteral("GPS %1").arg(CompletarZeros(c.codigo, 6));
        c.historico =
            historico(QStringLiteral("RECOLHIMENTO DAS RETENCOES DA COMPETENCIA %1").arg(c.competenciaRef.asString()));
        gravarCaixa(c);
        i = aRecolher_.erase(i);
    }
}

void ExecucaoAno::depositar(Currency valor, int credor)
{
    Caixa c;
    c.codigo = ++codigoCaixa_;
    c.id = ++idCaixa_;
    c.conta = m_.banco(2, QStringLiteral("001"));
    c.chave = m_.contaDepositos;
    c.rd = 1;
    c.oe = 2;
    c.codReceita = QStringLiteral("10000016");
    c.dc = QStringLiteral("+");
    c.valor = valor;
    c.data = hoje_;
    c.fornecedor = m_.credores[std::size_t(credor)].doc;
    c.tpPago = QStringLiteral("001");
    c.tipoLanRec = 1;
    c.historico =
        historico(QStringLiteral("CAUCAO DE GARANTIA CONTRATUAL - %1").arg(m_.credores[std::size_t(credor)].nome));
    gravarCaixa(c);
    if (s_.chance(600))
        agendar(hoje_.addDays(s_.inteiro(30, 90)), {Tipo::DevolverDeposito, 0, valor, credor, hoje_.month()});
}

void ExecucaoAno::devolverDeposito(Currency valor, int credor, int mesDoDeposito)
{
    Caixa c;
    c.codigo = ++codigoCaixa_;
    c.id = ++idCaixa_;
    c.conta = m_.banco(2, QStringLiteral("001"));
    c.chave = m_.contaDepositos;
    c.rd = 2;
    c.oe = 2;
    c.dc = QStringLiteral("-");
    c.valor = valor;
    c.data = hoje_;
    c.fornecedor = credorDoRecolhimento(m_, c.chave, m_.credores[std::size_t(credor)].doc);
    c.tpPago = QStringLiteral("001");
    // The deposit's year and competência, as the expense window asks.
    c.anoRefExtra = QString::number(m_.ano);
    c.competenciaRef = QStringLiteral("%1%2").arg(mesDoDeposito, 2, 10, QLatin1Char('0')).arg(m_.ano);
    c.cheque = chequeDoMovimento(c.codigo);
    c.historico = historico(
        QStringLiteral("DEVOLUCAO DE CAUCAO DE GARANTIA CONTRATUAL - %1").arg(m_.credores[std::size_t(credor)].nome));
    gravarCaixa(c);
}

void ExecucaoAno::saldosIniciais()
{
    // What the law gives each work group and fonte: what the year collects
    // on its bank (planejarTesouraria).
    std::map<std::pair<int, QString>, Currency> lei;
    for (const Dotacao& d : m_.dotacoes)
        lei[{m_.orgaos[std::size_t(d.orgao)].grupo, d.fonte}] += d.lei;
    // As the opening form writes them: the bank debited (CODCONTA), the
    // surplus of earlier exercises credited (CHAVE), resources of the
    // previous exercise, the work group in TPLANCAMENTO.
    for (const auto& [par, conta] : m_.contaBanco) {
        Caixa c;
        c.codigo = ++codigoCaixa_;
        c.id = ++idCaixa_;
        c.conta = conta;
        c.chave = m_.contaResultadoAnterior;
        c.tpLancamento = par.first;
        c.rd = 0;
        c.oe = 0;
        c.dc = QStringLiteral("-");
        c.valor = saldoAnterior(par.second, lei[par]);
        c.data = QDate(m_.ano, 1, 1);
        c.tpPago = par.second;
        c.ftExercicio = 2;
        c.atributoDeb = QStringLiteral("F");
        c.atributoCred = QStringLiteral("P");
        c.fornecedor = m_.cnpjEntidade;
        c.historico = QStringLiteral("Saldo de abertura de balanço %1").arg(m_.ano);
        superavitDaFonte_[c.tpPago] += c.valor;
        aberturas_.push_back(c);
    }
}

Currency ExecucaoAno::saldoAnterior(const QString& fonte, Currency lei)
{
    // The ordinary resources, the pension fund's reserves and the resources
    // the year spends by its draws: what a town keeps, whatever a year
    // collects.
    if (!fonteVinculada(fonte))
        return s_.centavos(1000000, 50000000);
    // The FUNDEB: what the law lets be carried (less a point), none of the
    // VAAT complement, which began in 2021.
    if (fonteFundeb(fonte)) {
        const std::int64_t porCento = s_.inteiro(1, fundebQueSeCarrega(m_.ano) - 1);
        return fonte == u"118" || fonte == u"119" ? Currency() : Currency::fromCents(lei.cents() * porCento / 100);
    }
    // The taxes of health and education and the SUS transfers: the few weeks
    // of receipts a year ends with.
    return Currency::fromCents(lei.cents() * s_.inteiro(kSobraVinculadaMinima, kSobraVinculadaMaxima) / 100);
}

void ExecucaoAno::gravarSaldosIniciais()
{
    for (Caixa& c : aberturas_) {
        c.valor += restosPorBanco_[c.conta];
        // A bank that ended the year empty opens with no row.
        if (c.valor > Currency())
            gravarCaixa(c);
    }
    aberturas_.clear();
}

} // namespace tavrin::gerador
