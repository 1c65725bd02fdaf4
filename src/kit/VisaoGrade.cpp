#include "kit/VisaoGrade.h"

#include <algorithm>
#include <numeric>

namespace tavrin {

namespace {

const QString kMascaraSoma = QStringLiteral("#,##0.00");

} // namespace

VisaoGrade::VisaoGrade(std::vector<ColunaVisao> colunas)
    : colunas_(std::move(colunas)), indicesFonte_(colunas_.size(), -1), visiveis_(colunas_.size(), true)
{}

int VisaoGrade::indiceColuna(const QString& campo) const
{
    for (std::size_t i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void VisaoGrade::setLinhas(std::shared_ptr<const report::RowSource> linhas)
{
    fonte_ = std::move(linhas);
    for (std::size_t i = 0; i < colunas_.size(); ++i)
        indicesFonte_[i] = fonte_ ? fonte_->columnIndex(colunas_[i].campo) : -1;
    invalidar();
}

void VisaoGrade::setRestricao(std::function<bool(const report::Row&)> restricao)
{
    restricao_ = std::move(restricao);
    invalidar();
}

void VisaoGrade::adicionarCondicao(const CondicaoGrade& c)
{
    condicoes_.push_back(c);
    invalidar();
}

void VisaoGrade::limparCondicoes()
{
    condicoes_.clear();
    invalidar();
}

void VisaoGrade::ordenar(const QString& campo, bool crescente)
{
    ordem_ = campo;
    crescente_ = crescente;
    invalidar();
}

void VisaoGrade::setAgrupamento(const QStringList& campos)
{
    grupos_.clear();
    for (const QString& c : campos)
        if (indiceColuna(c) >= 0 && !grupos_.contains(c, Qt::CaseInsensitive))
            grupos_ << c;
    recolhidos_.clear();
    invalidar();
}

void VisaoGrade::alternarGrupo(int linha)
{
    const auto& ls = linhas();
    if (linha < 0 || linha >= int(ls.size()) || ls[std::size_t(linha)].tipo != LinhaGrade::Tipo::Grupo)
        return;
    const QString& caminho = listaGrupos_[std::size_t(ls[std::size_t(linha)].grupo)].caminho;
    if (recolhidos_.contains(caminho))
        recolhidos_.removeAll(caminho);
    else
        recolhidos_ << caminho;
    invalidar();
}

void VisaoGrade::setColunaVisivel(const QString& campo, bool visivel)
{
    const int i = indiceColuna(campo);
    if (i >= 0)
        visiveis_[std::size_t(i)] = visivel;
}

std::vector<int> VisaoGrade::colunasVisiveis() const
{
    std::vector<int> r;
    for (std::size_t i = 0; i < colunas_.size(); ++i)
        if (visiveis_[i])
            r.push_back(int(i));
    return r;
}

bool VisaoGrade::mantida(const report::Row& r) const
{
    if (restricao_ && !restricao_(r))
        return false;
    for (const CondicaoGrade& c : condicoes_)
        if (!atende(c, r[c.coluna]))
            return false;
    return true;
}

void VisaoGrade::calcular() const
{
    if (!sujo_)
        return;
    sujo_ = false;
    linhas_.clear();
    listaGrupos_.clear();
    totais_.assign(colunas_.size(), Currency());
    mantidas_ = 0;
    if (!fonte_)
        return;

    std::vector<int> ordem;
    ordem.reserve(std::size_t(fonte_->rowCount()));
    for (int i = 0; i < fonte_->rowCount(); ++i)
        if (mantida(report::Row(fonte_.get(), i)))
            ordem.push_back(i);
    mantidas_ = int(ordem.size());

    std::vector<int> chaves; // source columns of the groups, then of the order
    for (const QString& g : grupos_)
        chaves.push_back(fonte_->columnIndex(g));
    const int colOrdem = ordem_.isEmpty() ? -1 : fonte_->columnIndex(ordem_);
    const std::size_t nGrupos = chaves.size();
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        for (int c : chaves) {
            const int r = db::Value::compare(fonte_->value(a, c), fonte_->value(b, c));
            if (r)
                return r < 0;
        }
        if (colOrdem >= 0) {
            const int r = db::Value::compare(fonte_->value(a, colOrdem), fonte_->value(b, colOrdem));
            if (r)
                return crescente_ ? r < 0 : r > 0;
        }
        return false;
    });

    std::vector<int> somadas;
    for (std::size_t i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].somada)
            somadas.push_back(int(i));
    for (int origem : ordem)
        for (int c : somadas)
            totais_[std::size_t(c)] += fonte_->value(origem, indicesFonte_[std::size_t(c)]).asCurrency();

    // Walk the ordered rows: a new group line wherever a key changes at its level or above.
    std::vector<int> abertos(nGrupos, -1); // group index open at each level
    std::vector<LinhaGrade> todas;
    std::vector<db::Value> anteriores(nGrupos);
    bool primeira = true;
    for (int origem : ordem) {
        std::size_t muda = nGrupos;
        for (std::size_t n = 0; n < nGrupos; ++n) {
            const db::Value v = fonte_->value(origem, chaves[n]);
            if (primeira || db::Value::compare(v, anteriores[n]) != 0) {
                muda = n;
                break;
            }
        }
        for (std::size_t n = muda; n < nGrupos; ++n) {
            Grupo g;
            g.nivel = int(n);
            g.chave = fonte_->value(origem, chaves[n]);
            g.somas.assign(colunas_.size(), Currency());
            g.caminho = (n > 0 ? listaGrupos_[std::size_t(abertos[n - 1])].caminho : QString()) + QChar(0x1f) +
                        g.chave.asString();
            g.recolhido = recolhidos_.contains(g.caminho);
            anteriores[n] = g.chave;
            abertos[n] = int(listaGrupos_.size());
            LinhaGrade l;
            l.tipo = LinhaGrade::Tipo::Grupo;
            l.nivel = int(n);
            l.grupo = abertos[n];
            todas.push_back(l);
            listaGrupos_.push_back(std::move(g));
        }
        primeira = false;
        for (std::size_t n = 0; n < nGrupos; ++n)
            for (int c : somadas)
                listaGrupos_[std::size_t(abertos[n])].somas[std::size_t(c)] +=
                    fonte_->value(origem, indicesFonte_[std::size_t(c)]).asCurrency();
        LinhaGrade l;
        l.nivel = int(nGrupos);
        l.origem = origem;
        todas.push_back(l);
    }

    // Folded groups hide the lines under them.
    int escondeAbaixoDe = -1; // level of the folded group being skipped; -1: none
    for (const LinhaGrade& l : todas) {
        if (escondeAbaixoDe >= 0) {
            if (l.tipo == LinhaGrade::Tipo::Grupo && l.nivel <= escondeAbaixoDe)
                escondeAbaixoDe = -1;
            else
                continue;
        }
        linhas_.push_back(l);
        if (l.tipo == LinhaGrade::Tipo::Grupo && listaGrupos_[std::size_t(l.grupo)].recolhido)
            escondeAbaixoDe = l.nivel;
    }
}

const std::vector<LinhaGrade>& VisaoGrade::linhas() const
{
    calcular();
    return linhas_;
}

int VisaoGrade::quantidadeLinhas() const
{
    calcular();
    return mantidas_;
}

Currency VisaoGrade::total(const QString& campo) const
{
    calcular();
    const int i = indiceColuna(campo);
    return i < 0 ? Currency() : totais_[std::size_t(i)];
}

db::Value VisaoGrade::valor(int origem, int coluna) const
{
    if (!fonte_ || coluna < 0 || coluna >= int(colunas_.size()))
        return {};
    return fonte_->value(origem, indicesFonte_[std::size_t(coluna)]);
}

QString VisaoGrade::texto(int origem, int coluna) const
{
    return report::formatValue(valor(origem, coluna));
}

QString VisaoGrade::rotuloGrupo(const LinhaGrade& l) const
{
    calcular();
    const Grupo& g = listaGrupos_[std::size_t(l.grupo)];
    const QString& campo = grupos_[g.nivel];
    const int c = indiceColuna(campo);
    return colunas_[std::size_t(c)].cabecalho() + QStringLiteral(": ") + report::formatValue(g.chave).trimmed();
}

QString VisaoGrade::somasGrupo(const LinhaGrade& l) const
{
    calcular();
    const Grupo& g = listaGrupos_[std::size_t(l.grupo)];
    QString r;
    for (std::size_t i = 0; i < colunas_.size(); ++i) {
        if (!colunas_[i].somada)
            continue;
        const QString& legenda = colunas_[i].legendaSoma;
        // Captions that bring their own "|" follow straight on; the others get a gap.
        if (!r.isEmpty() && !legenda.startsWith(QLatin1Char('|')))
            r += QStringLiteral("  ");
        r += legenda + g.somas[i].format(kMascaraSoma);
    }
    return r;
}

Currency VisaoGrade::somaGrupo(const LinhaGrade& l, int coluna) const
{
    calcular();
    return listaGrupos_[std::size_t(l.grupo)].somas[std::size_t(coluna)];
}

QString VisaoGrade::textoGrupo(const LinhaGrade& l) const
{
    const QString somas = somasGrupo(l);
    return somas.isEmpty() ? rotuloGrupo(l) : rotuloGrupo(l) + QStringLiteral("  ") + somas;
}

bool VisaoGrade::grupoRecolhido(const LinhaGrade& l) const
{
    calcular();
    return listaGrupos_[std::size_t(l.grupo)].recolhido;
}

} // namespace tavrin
